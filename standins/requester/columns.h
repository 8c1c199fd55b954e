// The types of columns, and values on their way between SQLite and a caller's variables.

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "standins/requester/requester.h"
#include "standins/sqlite/sqlite.h"
#include "standins/sqlite/tokens.h"

namespace qx::requester {

struct ColumnType {
  // How SQLite is told the type, which it gives back as it stands: "VARCHAR BITS(20)".
  std::string Declaration() const;

  SqlType type = SQL_NO_TYPE;
  std::string_view name;  // In the catalog.
  int16_t length = 0;     // Or a decimal's precision.
  int16_t scale = 0;
  bool is_bit_data = false;
};

// Takes a type, as a statement or a Declaration has it, off the front of `tokens`.
std::optional<ColumnType> TakeColumnType(std::span<const sqlite::Token>& tokens);
std::optional<ColumnType> ParseColumnType(std::string_view declaration);

// A date that stands for a time stamp is its midnight.
std::string CompleteTimestamp(std::string_view text);

// Both throw a Failure.
sqlite::Value ReadVariable(const SqlVariable& variable);
void WriteVariable(const sqlite::Value& value, const SqlVariable& variable);

}  // namespace qx::requester
