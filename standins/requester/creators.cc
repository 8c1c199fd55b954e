#include "standins/requester/creators.h"

#include <string>

#include "platform/ascii.h"
#include "standins/requester/failure.h"

namespace qx::requester {
namespace {

using sqlite::Token;

bool IsName(const Token& token) {
  return token.kind == Token::Kind::kWord || token.kind == Token::Kind::kDoubleQuoted;
}

}  // namespace

std::string AuthorizationName(const Token& name) {
  return name.kind == Token::Kind::kDoubleQuoted ? name.Unquoted() : AsciiUpper(name.text);
}

Creators::Creators(const sqlite::Database& db) : db_(db) {
  db_.Run(std::string("CREATE TABLE IF NOT EXISTS ") + kCreatorsTable +
          " (NAME VARCHAR(128) PRIMARY KEY COLLATE NOCASE, CREATOR VARCHAR(8))");
}

std::optional<std::string> Creators::Of(std::string_view table) const {
  const std::vector<sqlite::Row> rows =
      db_.Run(std::string("SELECT CREATOR FROM ") + kCreatorsTable + " WHERE NAME = ?",
              {std::string(table)});
  if (rows.empty()) return std::nullopt;
  return std::get<std::string>(rows.front().front());
}

void Creators::Record(std::string_view table, std::string_view creator) const {
  db_.Run(std::string("INSERT OR REPLACE INTO ") + kCreatorsTable + " VALUES (?, ?)",
          {std::string(table), std::string(creator)});
}

void Creators::Forget(std::string_view table) const {
  db_.Run(std::string("DELETE FROM ") + kCreatorsTable + " WHERE NAME = ?", {std::string(table)});
}

std::vector<Token> Creators::Resolve(std::vector<Token> statement) const {
  std::vector<Token> resolved;
  for (size_t i = 0; i < statement.size(); ++i) {
    const bool is_qualified = i + 2 < statement.size() && IsName(statement[i]) &&
                              statement[i + 1].Is(".") && IsName(statement[i + 2]);
    const bool qualifies_column =
        is_qualified && i + 3 < statement.size() && statement[i + 3].Is(".");
    if (is_qualified && Of(statement[i + 2].Unquoted()) == AuthorizationName(statement[i])) {
      ++i;  // The point goes with its qualifier.
      continue;
    }
    // Only a creator and a table stand before a column's name.
    if (qualifies_column) {
      throw Failure{Code::kNoTable,
                    AuthorizationName(statement[i]) + "." + statement[i + 2].Unquoted()};
    }
    resolved.push_back(std::move(statement[i]));
  }
  return resolved;
}

}  // namespace qx::requester
