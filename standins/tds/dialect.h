// From SQL Server's SQL to SQLite's.

#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "standins/sqlite/tokens.h"

namespace qx::tds {

using Tokens = std::span<const sqlite::Token>;

// The statements of a batch, with constants, variables and owners as SQLite takes them. They are
// parted by semicolons, or by nothing but the verb that begins the next one.
std::vector<std::vector<sqlite::Token>> ReadBatch(std::string_view batch);

// The name that a word of a statement stands for: a name in brackets without them.
std::string NameOf(const sqlite::Token& word);

// The SQL that makes a table or adds a column, and keeps its values within their types.
std::vector<std::string> TranslateCreateTable(Tokens statement);
std::vector<std::string> TranslateAlterTable(Tokens statement);

}  // namespace qx::tds
