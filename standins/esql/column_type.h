// Column types. In SQLite's schema a column is declared as AFFINITY(coltype, collength), so that
// the schema is the only record of its type, whatever changes it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "standins/sqlite/tokens.h"

namespace qx::esql {

using Tokens = std::span<const sqlite::Token>;

struct ColumnType {
  // Takes a type from the front of a column's definition. Throws if there is none.
  static ColumnType Take(Tokens& tokens);

  // The reverse of Declaration.
  static std::optional<ColumnType> Declared(std::string_view declaration);

  // With the collation that the type needs.
  std::string Declaration() const;

  // Of a DECIMAL or MONEY.
  int precision() const { return length / 256; }
  int scale() const { return length % 256; }

  // Of a DATETIME or INTERVAL.
  int first_field() const { return length % 256 / 16; }
  int last_field() const { return length % 16; }

  int16_t type;
  int32_t length;
};

inline constexpr int kFloatingScale = 255;
inline constexpr int kMaxVaryingLength = 255;

}  // namespace qx::esql
