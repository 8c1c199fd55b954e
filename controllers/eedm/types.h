// How EEDM's types and the controllers' output types stand to each other.

#pragma once

#include <cstdint>
#include <string_view>

#include "quarrix/controller.h"
#include "standins/requester/requester.h"

namespace qx::eedm {

// EEDMCTL's own output types, all delivered as the server gives them.
inline constexpr uint8_t kTypeCharBinary = 28;
inline constexpr uint8_t kTypeVarBinary = 29;
inline constexpr uint8_t kTypeLongBinary = 30;
inline constexpr uint8_t kTypeLongText = 31;

// The type in which a value of an output type travels; SQL_NO_TYPE if there is none.
constexpr SqlType SqlTypeOf(uint8_t output_type) {
  switch (output_type) {
    case CTL_TYPE_BOOLEAN:
    case CTL_TYPE_DOUBLE:
    case CTL_TYPE_FLOAT:
      return SQL_FLOAT;
    case CTL_TYPE_LONG:
    case CTL_TYPE_USHORT:
      return SQL_INTEGER;
    case CTL_TYPE_SHORT:
      return SQL_SMALLINT;
    case CTL_TYPE_PACKED:
      return SQL_DECIMAL;
    case CTL_TYPE_VARYING_TEXT:
    case kTypeVarBinary:
      return SQL_VARCHAR;
    case CTL_TYPE_FIXED_TEXT:
    case kTypeCharBinary:
      return SQL_CHAR;
    case CTL_TYPE_DATETIME:
      return SQL_TIMESTAMP;
    case CTL_TYPE_DATE:
    case CTL_TYPE_DAYS:
      return SQL_DATE;
    case CTL_TYPE_TIME:
    case CTL_TYPE_SECONDS:
      return SQL_TIME;
    case kTypeLongBinary:
    case kTypeLongText:
      return SQL_LONG_VARCHAR;
    default:
      return SQL_NO_TYPE;
  }
}

constexpr bool IsNumeric(SqlType type) {
  return type == SQL_FLOAT || type == SQL_DECIMAL || type == SQL_INTEGER || type == SQL_SMALLINT;
}

constexpr bool IsDateOrTime(SqlType type) {
  return type == SQL_DATE || type == SQL_TIME || type == SQL_TIMESTAMP;
}

// How a database spells its dates and times; see controllers/util/pictures.h.
struct Pictures {
  std::string_view For(SqlType type) const {
    if (type == SQL_DATE) return date;
    return type == SQL_TIME ? time : timestamp;
  }

  std::string_view date;
  std::string_view time;
  std::string_view timestamp;
};

}  // namespace qx::eedm
