// Turns queries and changes of rows into SQLite's dialect.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "standins/esql/column_type.h"
#include "standins/sqlite/sqlite.h"

namespace qx::esql {

// A synonym is a view of all of its table, under this alias.
inline constexpr std::string_view kSynonymMark = "\"synonym for\"";

// The tokens of a statement, with texts in single quotes and without the user's name as an owner.
std::vector<sqlite::Token> ReadStatement(std::string_view text);

// Whether the tokens from `position` on are these words.
bool HasWords(Tokens tokens, size_t position, std::initializer_list<std::string_view> words);

// The table behind a synonym; empty if `name` is none.
std::string SynonymTarget(const sqlite::Database& db, const std::string& name);

// Any run of tokens, with its arithmetic checked and DATEPART's part words quoted.
std::string RewriteExpressions(Tokens tokens);

struct Rewritten {
  std::string sql;
  bool carries_rowid = false;  // A query FOR UPDATE has it as an extra last column.
  std::string current_of;      // The cursor whose rowid is the statement's one parameter.
};

// For SELECT, INSERT, UPDATE and DELETE.
Rewritten Rewrite(const sqlite::Database& db, std::vector<sqlite::Token> tokens);

}  // namespace qx::esql
