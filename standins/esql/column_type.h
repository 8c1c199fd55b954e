// Column types. In SQLite's schema a column is declared as AFFINITY(coltype, collength), so that
// the schema is the only record of its type, whatever changes it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "standins/esql/decimal.h"
#include "standins/esql/esql.h"
#include "standins/esql/moment.h"
#include "standins/sqlite/tokens.h"

namespace qx::esql {

using Tokens = std::span<const sqlite::Token>;

struct ColumnType {
  // Takes a type from the front of a column's definition. Throws if there is none. In an ANSI
  // database a DECIMAL without a scale has none; elsewhere it is a floating decimal.
  static ColumnType Take(Tokens& tokens, bool ansi);

  // The reverse of Declaration.
  static std::optional<ColumnType> Declared(std::string_view declaration);

  // With the collation that the type needs.
  std::string Declaration() const;

  // Of a DECIMAL or MONEY, which keeps its value exactly as a text.
  bool is_decimal() const { return type == SQLDECIMAL || type == SQLMONEY; }
  int precision() const { return EsqlPrecisionOf(length); }
  int scale() const { return EsqlScaleOf(length); }
  // The number as the column holds it: to its scale, or a floating one to its precision. None for
  // a text that is no number, or a number too large for the column.
  std::optional<DecimalNumber> Held(std::string_view text) const;

  // Of a DATETIME or INTERVAL.
  bool is_time() const { return type == SQLDTIME || type == SQLINTERVAL; }
  int first_field() const { return EsqlFirstFieldOf(length); }
  int last_field() const { return EsqlLastFieldOf(length); }
  // The value of a text that has the fields of the qualifier, in the server's form.
  std::optional<TimeValue> Time(std::string_view text) const {
    const int leading_digits = EsqlDigitsOf(length) - (last_field() - first_field());
    return ReadTimeValue(text, type == SQLINTERVAL, first_field(), last_field(), leading_digits);
  }
  std::string TimeText(const TimeValue& value) const {
    return TimeValueText(value, type == SQLINTERVAL, first_field(), last_field());
  }

  int16_t type;
  int32_t length;
};

inline constexpr int kFloatingScale = 255;
inline constexpr int kMaxPrecision = 32;
inline constexpr int kMaxVaryingLength = 255;

}  // namespace qx::esql
