// What setup texts can tune in a connection. A database starts with a copy of its session's.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "support/numbers/date_digits.h"

namespace qx::core {

// How a name or a text is quoted. The template gives each class its quote character.
enum class NameClass : uint8_t {
  kPlain,  // Never quoted.
  kAlias,
  kTable,
  kColumn,
  kNewName,  // The name that a definition gives.
  kOwner,
  kRemark,
  kLiteral,
};

struct CoreSettings {
  static constexpr uint16_t kDoubleDigits = 15;
  static constexpr uint16_t kFloatDigits = 7;
  static constexpr uint16_t kLargestDoubleDigits = 16;
  static constexpr uint16_t kLargestFloatDigits = 7;
  static constexpr uint16_t kLargestCachedColumns = 2000;
  static constexpr uint16_t kDefaultReportCode = 32;
  static constexpr uint16_t kLargestReportCode = 103;
  static constexpr uint16_t kEveryTableTest = 0xFFFF;
  static constexpr uint16_t kAlternateTableTests = 0x001F;  // The last five.

  bool Quotes(NameClass name_class) const {
    switch (name_class) {
      case NameClass::kTable:
        return quote_tables;
      case NameClass::kColumn:
        return quote_columns;
      case NameClass::kNewName:
        return quote_new_names;
      case NameClass::kOwner:
        return quote_owners;
      default:
        return true;
    }
  }

  // The bits of the test in the patterns that name tables, which "AT" selects.
  uint16_t table_tests() const { return alternate_tables ? kAlternateTableTests : kEveryTableTest; }

  bool quote_columns = true;            // DC
  bool quote_tables = true;             // DT
  bool quote_owners = true;             // DU
  bool quote_new_names = true;          // DD
  bool blank_controls = false;          // FC
  bool message_type_names = false;      // UT
  bool alternate_tables = false;        // AT
  bool describe_columns = false;        // CD
  bool time_stamps = false;             // TS
  bool delete_needs_condition = false;  // DW
  bool commit_after_catalog = false;    // BC
  bool mark_failed_columns = false;     // CE
  bool mark_null_columns = false;       // CN
  bool user_flag = false;               // UE, which is only kept and reported
  bool hold_message = false;            // HM
  bool times_have_date = false;         // TE

  uint16_t double_digits = kDoubleDigits;     // SD
  uint16_t float_digits = kFloatDigits;       // SF
  uint16_t cached_columns = 0;                // CC
  uint16_t report_code = kDefaultReportCode;  // RE

  // A bit for each value class. They are only kept.
  uint32_t query_types = 0;   // FQ, PQ
  uint32_t update_types = 0;  // FU, PU

  // TD: the date that the database gives to a time, if "TE" says that it does.
  std::optional<std::array<char, kDateDigits>> date_of_times;

  // What a type's name pattern tells the pattern of the column definition around it.
  bool flip_flop = false;
};

}  // namespace qx::core
