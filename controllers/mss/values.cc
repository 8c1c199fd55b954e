#include "controllers/mss/values.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "controllers/util/number_text.h"
#include "support/numbers/ieee.h"

namespace qx::mss {
namespace {

enum Letter : uint8_t {
  SQLIMAGE = 0x22,
  SQLTEXT = 0x23,
  SQLVARBINARY = 0x25,
  SQLINTN = 0x26,
  SQLVARCHAR = 0x27,
  SQLBINARY = 0x2D,
  SQLCHAR = 0x2F,
  SQLINT1 = 0x30,
  SQLBIT = 0x32,
  SQLINT2 = 0x34,
  SQLINT4 = 0x38,
  SQLDATETIM4 = 0x3A,
  SQLFLT4 = 0x3B,
  SQLMONEY = 0x3C,
  SQLDATETIME = 0x3D,
  SQLFLT8 = 0x3E,
  SQLFLTN = 0x6D,
  SQLMONEYN = 0x6E,
  SQLDATETIMN = 0x6F,
  SQLMONEY4 = 0x7A,
};

struct TypeRow {
  Letter letter;
  uint8_t catalog_type;
  std::array<uint8_t, 8> output_types;  // Up to the first 0.
};

constexpr TypeRow kTypes[] = {
    {SQLCHAR, CTL_TYPE_FIXED_TEXT, {CTL_TYPE_VARYING_TEXT, CTL_TYPE_FIXED_TEXT}},
    {SQLVARCHAR, CTL_TYPE_VARYING_TEXT, {}},
    {SQLTEXT, kTypeText, {kTypeText, CTL_TYPE_VARYING_TEXT}},
    {SQLBINARY, kTypeBinary, {kTypeBinary, CTL_TYPE_BYTES}},
    {SQLVARBINARY, kTypeVarBinary, {}},
    {SQLIMAGE, kTypeImage, {kTypeImage, CTL_TYPE_BYTES}},
    {SQLINT1,
     kTypeTinyInt,
     {kTypeTinyInt, CTL_TYPE_SHORT, CTL_TYPE_USHORT, CTL_TYPE_LONG, CTL_TYPE_DOUBLE, CTL_TYPE_FLOAT,
      CTL_TYPE_BOOLEAN}},
    {SQLINT2,
     CTL_TYPE_SHORT,
     {CTL_TYPE_SHORT, CTL_TYPE_LONG, CTL_TYPE_DOUBLE, CTL_TYPE_FLOAT, CTL_TYPE_USHORT,
      CTL_TYPE_BOOLEAN}},
    {SQLINT4,
     CTL_TYPE_LONG,
     {CTL_TYPE_LONG, CTL_TYPE_DOUBLE, CTL_TYPE_FLOAT, CTL_TYPE_USHORT, CTL_TYPE_SHORT,
      CTL_TYPE_BOOLEAN}},
    {SQLFLT4, kTypeReal, {kTypeReal, CTL_TYPE_DOUBLE}},
    {SQLFLT8,
     CTL_TYPE_DOUBLE,
     {CTL_TYPE_DOUBLE, CTL_TYPE_FLOAT, CTL_TYPE_LONG, CTL_TYPE_SHORT, CTL_TYPE_USHORT,
      CTL_TYPE_BOOLEAN}},
    {SQLBIT,
     CTL_TYPE_BOOLEAN,
     {CTL_TYPE_BOOLEAN, CTL_TYPE_USHORT, CTL_TYPE_SHORT, CTL_TYPE_LONG, CTL_TYPE_FLOAT,
      CTL_TYPE_DOUBLE}},
    {SQLDATETIM4,
     kTypeSmallDateTime,
     {kTypeSmallDateTime, CTL_TYPE_DATETIME, CTL_TYPE_DATE, CTL_TYPE_TIME, CTL_TYPE_DAYS,
      CTL_TYPE_SECONDS, CTL_TYPE_VARYING_TEXT}},
    {SQLDATETIME,
     CTL_TYPE_DATETIME,
     {CTL_TYPE_DATETIME, CTL_TYPE_DATE, CTL_TYPE_TIME, CTL_TYPE_DAYS, CTL_TYPE_SECONDS,
      CTL_TYPE_VARYING_TEXT}},
    {SQLMONEY4, kTypeSmallMoney, {kTypeSmallMoney, CTL_TYPE_DOUBLE}},
    {SQLMONEY, kTypeMoney, {kTypeMoney, CTL_TYPE_DOUBLE, CTL_TYPE_FLOAT}},
};

// A type that may be null is one of the others, by its length.
struct NullableForm {
  Letter letter;
  uint8_t length;
  Letter fixed;
};

constexpr NullableForm kNullableForms[] = {
    {SQLINTN, 1, SQLINT1},    {SQLINTN, 2, SQLINT2},         {SQLINTN, 4, SQLINT4},
    {SQLFLTN, 4, SQLFLT4},    {SQLFLTN, 8, SQLFLT8},         {SQLMONEYN, 4, SQLMONEY4},
    {SQLMONEYN, 8, SQLMONEY}, {SQLDATETIMN, 4, SQLDATETIM4}, {SQLDATETIMN, 8, SQLDATETIME},
};

constexpr uint8_t kTimeStampLength = 8;
constexpr double kMoneyUnits = 10000;
constexpr DayNumber kServerDayZero = 2;  // 1900-01-01
constexpr int32_t kTicksPerMinute = 18000;
constexpr int kMillisecondDigits = 9;

const TypeRow* RowOf(uint8_t letter) {
  const TypeRow* row = std::ranges::find(kTypes, letter, &TypeRow::letter);
  return row != std::end(kTypes) ? row : nullptr;
}

}  // namespace

std::span<const uint8_t> OutputTypesOf(uint8_t letter) {
  const TypeRow* row = RowOf(letter);
  if (row == nullptr) return {};
  return {row->output_types.begin(), std::ranges::find(row->output_types, 0)};
}

size_t HeldSizeOf(uint8_t letter, uint8_t output_type) {
  switch (letter) {
    case SQLINT2:
      return output_type == CTL_TYPE_SHORT ? sizeof(int16_t) : 0;
    case SQLINT4:
      return output_type == CTL_TYPE_LONG ? sizeof(int32_t) : 0;
    case SQLFLT8:
      return output_type == CTL_TYPE_DOUBLE ? sizeof(double) : 0;
    default:
      return 0;
  }
}

size_t FixedLengthOf(uint8_t letter) {
  // A bit has no form that may be null, so the table of those forms does not give its length.
  if (letter == SQLBIT) return sizeof(uint8_t);
  const NullableForm* form = std::ranges::find(kNullableForms, letter, &NullableForm::fixed);
  return form != std::end(kNullableForms) ? form->length : 0;
}

std::optional<uint8_t> TypeOfCatalogLetter(uint8_t letter, std::optional<uint8_t> length,
                                           bool has_stamp_name) {
  if (letter == SQLVARBINARY && !length) return std::nullopt;
  if (letter == SQLVARBINARY && length == kTimeStampLength && has_stamp_name) return kTypeTimeStamp;
  for (const NullableForm& form : kNullableForms) {
    if (form.letter == letter && form.length == length) letter = form.fixed;
  }
  const TypeRow* row = RowOf(letter);
  return row != nullptr ? std::optional(row->catalog_type) : std::nullopt;
}

// Inline, for Convert asks it of each value.
inline Converter::HeldDateTime Converter::HeldDateTime::Of(uint8_t letter, std::string_view data,
                                                           const CtlCursorFields& fields) {
  HeldDateTime held;
  if (letter == SQLDATETIME && data.size() == sizeof(uint64_t)) {
    std::memcpy(&held.bytes, data.data(), sizeof(uint64_t));
  } else if (letter == SQLDATETIM4 && data.size() == sizeof(uint32_t)) {
    uint32_t bytes = 0;
    std::memcpy(&bytes, data.data(), sizeof(uint32_t));
    held.bytes = bytes;
  } else {
    return held;
  }
  const bool splits_dates = (fields.statement_flags & CTL_FLAG_SPLIT_DATES) != 0;
  held.key = letter | fields.output_type << 8 | static_cast<uint32_t>(splits_dates) << 16;
  return held;
}

// A column of date-times often holds the last one again, whose digits are then handed on.
std::optional<Failure> Converter::Convert(uint8_t letter, std::string_view data,
                                          CtlCursorFields& fields) {
  if (const HeldDateTime held = HeldDateTime::Of(letter, data, fields);
      held.key != 0 && held == last_) {
    fields.output_type = last_type_;
    return PutDigits(fields);
  }
  return ConvertAnew(letter, data, fields);
}

std::optional<Failure> Converter::ConvertAnew(uint8_t letter, std::string_view data,
                                              CtlCursorFields& fields) {
  if (data.size() > INT16_MAX) return kDoesNotFit;
  fields.data = data.data();
  fields.data_length = static_cast<int16_t>(data.size());
  if (fields.output_type >= CTL_TYPE_FIRST_NATIVE) return std::nullopt;

  ByteReader value(AsBytes(data));
  switch (letter) {
    case SQLBIT:
    case SQLINT1:
      return PutNumber(value.Le<uint8_t>(), fields);
    case SQLINT2:
      if (fields.output_type == CTL_TYPE_SHORT) return Put(value.Le<int16_t>(), fields);
      return PutNumber(value.Le<int16_t>(), fields);
    case SQLINT4:
      if (fields.output_type == CTL_TYPE_LONG) return Put(value.Le<int32_t>(), fields);
      return PutNumber(value.Le<int32_t>(), fields);
    case SQLFLT4:
      return PutNumber(value.Le<float>(), fields);
    case SQLFLT8:
      return PutNumber(value.Le<double>(), fields);
    case SQLMONEY4:
      return PutNumber(value.Le<int32_t>() / kMoneyUnits, fields);
    case SQLMONEY: {
      if (data.size() < sizeof(int64_t)) return kConversionFailed;
      const Converted<double> amount =
          ctl::CtlMoneyToDouble(AsBytes(data).first<sizeof(int64_t)>());
      return amount.ok() ? PutNumber(amount.value, fields) : kConversionFailed;
    }
    case SQLDATETIM4:
    case SQLDATETIME:
      return ConvertDateTime(letter, data, fields);
    default:
      return std::nullopt;
  }
}

std::optional<Failure> Converter::ConvertDateTime(uint8_t letter, std::string_view data,
                                                  CtlCursorFields& fields) {
  const HeldDateTime held = HeldDateTime::Of(letter, data, fields);
  ByteReader value(AsBytes(data));
  std::optional<Failure> failure;
  if (letter == SQLDATETIM4) {
    const auto day = value.Le<uint16_t>();
    failure = PutDateTime(day, value.Le<uint16_t>() * kTicksPerMinute, fields);
  } else {
    const auto day = value.Le<int32_t>();
    failure = PutDateTime(day, value.Le<int32_t>(), fields);
  }
  last_ = failure ? HeldDateTime() : held;
  last_type_ = fields.output_type;
  return failure;
}

std::optional<Failure> Converter::PutNumber(double number, CtlCursorFields& fields) {
  const uint8_t type = fields.output_type;
  if (type == CTL_TYPE_DOUBLE) return Put(number, fields);
  if (type == CTL_TYPE_BOOLEAN) return Put<int16_t>(number != 0, fields);
  if (type == CTL_TYPE_FLOAT) {
    const Converted<float> single = NumDoubleToSingle(number);
    return single.ok() ? Put(single.value, fields) : kConversionFailed;
  }
  const auto [whole, result] = NumDoubleToLong(number);
  if (result != NumResult::kDone) return kConversionFailed;
  if (type == CTL_TYPE_LONG) return Put(whole, fields);
  // The lowest word would read as a null.
  const bool fits =
      type == CTL_TYPE_SHORT ? std::abs(whole) <= INT16_MAX : std::in_range<uint16_t>(whole);
  return fits ? Put(static_cast<uint16_t>(whole), fields) : kDoesNotFit;
}

// A tick is a three-hundredth of a second.
std::optional<Failure> Converter::PutDateTime(int32_t day, int32_t ticks, CtlCursorFields& fields) {
  uint8_t& type = fields.output_type;
  if (type == CTL_TYPE_VARYING_TEXT) return kWrongType;
  if (day > kLastDay) return kConversionFailed;
  if ((fields.statement_flags & CTL_FLAG_SPLIT_DATES) != 0 && (day == 0 || ticks == 0)) {
    type = day == 0 ? CTL_TYPE_TIME : CTL_TYPE_DATE;
  }
  // Rows in a row often hold the same date-time, as a column of dates does.
  const Moment moment = {.day = day, .ticks = ticks, .type = type};
  if (moment_ == moment) return PutDigits(fields);
  moment_.reset();
  int count = ctl::kDateCount;
  if (type == CTL_TYPE_DATETIME) count += kMillisecondDigits;
  if (type == CTL_TYPE_TIME || type == CTL_TYPE_SECONDS) count = -kMillisecondDigits;

  // A tick is a 300th of a second, so three make ten milliseconds. This rounds up.
  constexpr uint32_t kTicksPerTenMilliseconds = 3;
  const uint32_t milliseconds =
      count == ctl::kDateCount
          ? 0
          : (static_cast<uint32_t>(ticks) * 10 + kTicksPerTenMilliseconds - 1) /
                kTicksPerTenMilliseconds;
  const int time_count = count > 0 ? ctl::kDateCount - count : count;
  const Converted<ctl::Digits> time = ctl::CtlConvertDigits(0, milliseconds, time_count);
  if (!time.ok()) return kConversionFailed;
  if (count > 0) {
    const std::optional<std::span<const char, kDateDigits>> date = DateDigits(day + kServerDayZero);
    if (!date) return kConversionFailed;
    std::ranges::copy(*date, digits_.digits.begin());
    std::ranges::copy(time.value.view(), digits_.digits.begin() + kDateDigits);
    digits_.count = count;
  } else {
    digits_ = time.value;
  }
  moment_ = moment;
  return PutDigits(fields);
}

std::optional<Failure> Converter::PutDigits(CtlCursorFields& fields) const {
  fields.data = digits_.digits.data();
  fields.data_length = static_cast<int16_t>(digits_.count);
  return std::nullopt;
}

// The rows of a query often share a day, and the calendar is the dear part of a date-time.
std::optional<std::span<const char, kDateDigits>> Converter::DateDigits(DayNumber day) {
  if (date_day_ != day) {
    date_day_ = day;
    is_date_written_ = NumDayNumberToDigits(day, date_digits_) == NumResult::kDone;
  }
  if (!is_date_written_) return std::nullopt;
  return date_digits_;
}

}  // namespace qx::mss
