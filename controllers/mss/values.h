// DB-Library's types, and their values as the controllers' output types.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "controllers/mss/errors.h"
#include "controllers/util/digit_text.h"
#include "platform/bytes.h"
#include "quarrix/controller.h"

namespace qx::mss {

// MSSCTL's own output types, which deliver a value as DB-Library holds it.
enum NativeType : uint8_t {
  kTypeReal = CTL_TYPE_FIRST_NATIVE,
  kTypeSmallDateTime,
  kTypeSmallMoney,
  kTypeImage,
  kTypeVarBinary,
  kTypeBinary,
  kTypeTimeStamp,
  kTypeMoney,
  kTypeText,
  kTypeTinyInt,
};

// The output types that a column can have, its default first.
std::span<const uint8_t> OutputTypesOf(uint8_t letter);

// The size of a value whose bytes, as DB-Library holds them, already are the value in the output
// type, as a four-byte integer's are as a long; 0 for a value that is converted.
size_t HeldSizeOf(uint8_t letter, uint8_t output_type);

// The length of every value of a type whose values all have one, such as four for an int; 0 for a
// type of varying length.
size_t FixedLengthOf(uint8_t letter);

// Whether Converter::Convert hands on every value of the type in the output type as it is: it
// converts only those of the types of fixed length.
inline bool IsPassedOn(uint8_t letter, uint8_t output_type) {
  return output_type >= CTL_TYPE_FIRST_NATIVE || FixedLengthOf(letter) == 0;
}

// The type of a column that the catalog gives this letter and length; nothing for an unknown one.
std::optional<uint8_t> TypeOfCatalogLetter(uint8_t letter, std::optional<uint8_t> length,
                                           bool has_stamp_name);

// Converts values, and holds the last one.
class Converter {
 public:
  // Points `fields` at the value as its output type, which may change for a date-time of a cursor
  // with CTL_FLAG_SPLIT_DATES. `data` is not empty.
  std::optional<Failure> Convert(uint8_t letter, std::string_view data, CtlCursorFields& fields);

  template <typename Number>
  std::optional<Failure> Put(Number number, CtlCursorFields& fields) {
    WriteLe<Number>(number_, 0, number);
    fields.data = number_.data();
    fields.data_length = sizeof(Number);
    return std::nullopt;
  }

 private:
  // What decides the digits of a date-time: its bytes, as DB-Library holds them, with its type,
  // the output type asked for and whether CTL_FLAG_SPLIT_DATES may change that.
  struct HeldDateTime {
    uint64_t bytes = 0;
    uint32_t key = 0;  // 0 for a value that is not a date-time.
    bool operator==(const HeldDateTime&) const = default;

    static HeldDateTime Of(uint8_t letter, std::string_view data, const CtlCursorFields& fields);
  };

  std::optional<Failure> ConvertAnew(uint8_t letter, std::string_view data,
                                     CtlCursorFields& fields);
  std::optional<Failure> ConvertDateTime(uint8_t letter, std::string_view data,
                                         CtlCursorFields& fields);
  std::optional<Failure> PutNumber(double number, CtlCursorFields& fields);
  std::optional<Failure> PutDateTime(int32_t day, int32_t ticks, CtlCursorFields& fields);
  std::optional<Failure> PutDigits(CtlCursorFields& fields) const;
  // Nothing for a day outside the years 0 to 9999.
  std::optional<std::span<const char, kDateDigits>> DateDigits(DayNumber day);

  std::array<std::byte, sizeof(double)> number_ = {};
  // The last date-time that PutDateTime wrote, by its day, ticks and output type.
  struct Moment {
    int32_t day = 0;
    int32_t ticks = 0;
    uint8_t type = 0;
    bool operator==(const Moment&) const = default;
  };
  std::optional<Moment> moment_;
  ctl::Digits digits_;
  // The last date-time whose digits are in `digits_`, and the type they were put in.
  HeldDateTime last_;
  uint8_t last_type_ = 0;
  // The last day that DateDigits wrote.
  std::optional<DayNumber> date_day_;
  std::array<char, kDateDigits> date_digits_ = {};
  bool is_date_written_ = false;
};

}  // namespace qx::mss
