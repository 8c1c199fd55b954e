// The server's column types, and their values on the wire.

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/bytes.h"
#include "standins/sqlite/sqlite.h"
#include "standins/sqlite/tokens.h"

namespace qx::tds {

// The letters of the types that may be null. Every result column is sent as one of them.
enum class Form : uint8_t {
  kImage = 0x22,
  kText = 0x23,
  kBinary = 0x25,
  kInteger = 0x26,
  kChar = 0x27,
  kBit = 0x68,
  kFloat = 0x6D,
  kMoney = 0x6E,
  kDateTime = 0x6F,
};

struct ColumnType {
  bool is_long() const { return form == Form::kImage || form == Form::kText; }

  std::string_view name;
  Form form;
  int32_t length;
  uint8_t fixed_letter;  // What the catalog shows for a column that takes no null.
};

// "varchar(20)", or nothing if the tokens begin with no type.
std::optional<ColumnType> ParseColumnType(std::span<const sqlite::Token> tokens);
std::optional<ColumnType> ParseColumnType(std::string_view declaration);

// For an expression: the type that holds all its values.
ColumnType TypeOfValues(std::span<const sqlite::Row> rows, size_t column);

// Throws a ServerError for a value that is not of the type.
void AppendValue(Bytes& row, const ColumnType& type, const sqlite::Value& value);

// The same at TDS 7.x, where texts are UCS-2, char and binary values have a length of two bytes,
// and an empty value is empty.
void AppendWideValue(Bytes& row, const ColumnType& type, const sqlite::Value& value);

}  // namespace qx::tds
