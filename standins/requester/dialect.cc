#include "standins/requester/dialect.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "platform/ascii.h"
#include "standins/requester/columns.h"
#include "standins/requester/failure.h"
#include "standins/sqlite/tokens.h"

namespace qx::requester {
namespace {

using sqlite::Find;
using sqlite::Join;
using sqlite::Token;
using Tokens = std::span<const Token>;

constexpr size_t kObjectName = 2;  // After CREATE TABLE or DROP VIEW.
constexpr std::string_view kChanges[] = {"INSERT", "UPDATE", "DELETE", "CREATE", "ALTER", "DROP"};
constexpr std::string_view kTableConstraints[] = {"PRIMARY", "UNIQUE", "CONSTRAINT", "FOREIGN"};

bool IsOneOf(const Token& token, std::span<const std::string_view> words) {
  return std::ranges::any_of(words, [&token](std::string_view word) { return token.Is(word); });
}

bool Begins(Tokens tokens, std::initializer_list<std::string_view> words) {
  return tokens.size() >= words.size() &&
         std::ranges::equal(tokens.first(words.size()), words, &Token::Is);
}

// Every value of bit data is kept as a text, so that constants and parameters compare alike.
std::vector<Token> WithHexConstantsAsTexts(const std::vector<Token>& tokens) {
  std::vector<Token> joined;
  for (const Token& token : tokens) {
    if (token.kind == Token::Kind::kText && !joined.empty() && joined.back().Is("X")) {
      joined.back().text = "CAST(X" + token.text + " AS TEXT)";
    } else {
      joined.push_back(token);
    }
  }
  return joined;
}

// SQLite takes any value for any column unless it is told otherwise.
std::string ConditionFor(const std::string& name, const ColumnType& column) {
  const std::string is_date =
      "date(substr(" + name + ", 1, 10), '+0 days') IS substr(" + name + ", 1, 10)";
  const std::string time = "[0-2][0-9].[0-5][0-9].[0-5][0-9]";
  switch (column.type) {
    case SQL_SMALLINT:
      return name + " BETWEEN -32768 AND 32767";
    case SQL_INTEGER:
      return name + " BETWEEN -2147483648 AND 2147483647";
    case SQL_FLOAT:
      return "typeof(" + name + ") <> 'text'";
    case SQL_DECIMAL:
      return "typeof(" + name + ") <> 'text' AND abs(round(" + name + ", " +
             std::to_string(column.scale) + ")) < 1e" +
             std::to_string(column.length - column.scale);
    case SQL_DATE:
      return is_date + " AND length(" + name + ") = 10";
    case SQL_TIME:
      return name + " GLOB '" + time + "'";
    case SQL_TIMESTAMP:
      return is_date + " AND (length(" + name + ") = 10 OR " + "substr(" + name + ", 11) GLOB '-" +
             time + ".[0-9][0-9][0-9][0-9][0-9][0-9]')";
    default:
      return "length(CAST(" + name + " AS BLOB)) <= " + std::to_string(column.length);
  }
}

std::string ColumnDefinition(Tokens tokens) {
  if (tokens.empty()) throw Failure{Code::kSyntax};
  if (IsOneOf(tokens.front(), kTableConstraints)) return Join(tokens);
  const std::string& name = tokens.front().text;
  Tokens rest = tokens.subspan(1);
  const std::optional<ColumnType> column = TakeColumnType(rest);
  if (!column) throw Failure{Code::kSyntax, Join(tokens)};

  std::string sql = name + " " + column->Declaration();
  if (column->type == SQL_TIMESTAMP) sql.append(" COLLATE ").append(kTimestampCollation);
  if (column->type == SQL_CHAR && !column->is_bit_data) sql += " COLLATE RTRIM";
  return sql + " CONSTRAINT " + name + " CHECK (" + ConditionFor(name, *column) + ") " + Join(rest);
}

std::string CreateTable(Tokens tokens) {
  const size_t open = Find(tokens, "(");
  const size_t close = Find(tokens, ")", open + 1);
  if (close >= tokens.size()) throw Failure{Code::kSyntax, Join(tokens)};
  std::string columns;
  for (const Tokens column : sqlite::Split(tokens.subspan(open + 1, close - open - 1), ",")) {
    columns += (columns.empty() ? "" : ", ") + ColumnDefinition(column);
  }
  return Join(tokens.first(open + 1)) + columns + Join(tokens.subspan(close));
}

std::string AlterTable(Tokens tokens) {
  const size_t add = Find(tokens, "ADD");
  if (add == tokens.size()) throw Failure{Code::kSyntax, Join(tokens)};
  return Join(tokens.first(add + 1)) + " " + ColumnDefinition(tokens.subspan(add + 1));
}

Translation Query(Tokens tokens) {
  Translation query = {.sql = Join(tokens), .is_query = true};
  const size_t from = Find(tokens, "FROM");
  const size_t purpose = Find(tokens, "FOR", from);
  if (Begins(tokens.subspan(purpose), {"FOR", "UPDATE"})) {
    query.sql =
        Join(tokens.first(from)) + ", _rowid_ " + Join(tokens.subspan(from, purpose - from));
    query.has_row_numbers = true;
  }
  return query;
}

Translation Change(Tokens tokens) {
  if (Begins(tokens, {"CREATE", "TABLE"})) return {CreateTable(tokens)};
  if (Begins(tokens, {"ALTER", "TABLE"})) return {AlterTable(tokens)};

  const size_t where = Find(tokens, "WHERE");
  const Tokens clause = tokens.subspan(where);
  if (!Begins(clause, {"WHERE", "CURRENT", "OF"})) return {Join(tokens)};
  const std::string_view cursor = clause.back().text;
  const std::optional<int> section = TextToNumber<int>(cursor.substr(1));
  if (clause.size() != 4 || !cursor.starts_with('C') || !section) {
    throw Failure{Code::kSyntax, Join(clause)};
  }
  return {.sql = Join(tokens.first(where)) + " WHERE _rowid_ = ?", .current_of = section};
}

}  // namespace

Translation Translate(std::string_view statement, const Creators& creators, std::string_view user) {
  std::vector<Token> tokens = WithHexConstantsAsTexts(sqlite::Tokenize(statement));
  if (tokens.empty()) throw Failure{Code::kSyntax};
  const bool is_query = tokens.front().Is("SELECT");
  if (!is_query && !IsOneOf(tokens.front(), kChanges)) {
    throw Failure{Code::kSyntax, tokens.front().text};
  }
  std::optional<std::pair<std::string, std::string>> creates;
  const bool of_object =
      tokens.size() > kObjectName && (tokens[1].Is("TABLE") || tokens[1].Is("VIEW"));
  if (of_object && tokens[0].Is("CREATE")) {
    std::string creator(user);
    if (tokens.size() > kObjectName + 2 && tokens[kObjectName + 1].Is(".")) {
      creator = AuthorizationName(tokens[kObjectName]);
      tokens.erase(tokens.begin() + kObjectName, tokens.begin() + kObjectName + 2);
    }
    creates.emplace(tokens[kObjectName].Unquoted(), std::move(creator));
  }
  tokens = creators.Resolve(std::move(tokens));
  Translation translation = is_query ? Query(tokens) : Change(tokens);
  translation.creates = std::move(creates);
  if (of_object && tokens[0].Is("DROP")) translation.drops = tokens[kObjectName].Unquoted();
  translation.reads_catalog = std::ranges::any_of(tokens, [](const Token& token) {
    const Token name = {Token::Kind::kWord, token.Unquoted()};
    return name.Is("SYSTABLES") || name.Is("SYSCOLUMNS");
  });
  return translation;
}

}  // namespace qx::requester
