/*
 * Takes one result column from the driver manager's buffer to the host's value. Bind hands the
 * manager the addresses of bound_ and length_, ExpectValue presets the length before a fetch, and
 * Deliver reads both afterwards. Deliver settles nulls and bad lengths itself, then Convert picks
 * a routine by the family of the wanted type. Text, bytes and packed decimals are written to
 * host_buffer_, which the constructor allocates once and later rows overwrite.
 */
#include "odbc/column_binding.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <span>

#include "odbc/ansi.h"
#include "odbc/failure.h"
#include "odbc/memory.h"
#include "odbc/type_maps.h"
#include "platform/ascii.h"
#include "platform/bytes.h"
#include "support/numbers/calendar.h"
#include "support/numbers/convert_value.h"
#include "support/numbers/date_digits.h"
#include "support/numbers/digits.h"
#include "support/numbers/packed_decimal.h"

namespace qx::odbc {
namespace {

constexpr size_t kSmallestBuffer = 16;
// A precision counts neither the sign, nor the point, nor a zero before it.
constexpr size_t kDecimalSigns = 3;
// Any double with an exponent fits the one, and without an exponent the other.
constexpr size_t kExponentTextSize = 32;
// In fixed notation the largest doubles have 309 digits before the point, and the smallest take
// about 324 places after it, so 350 leaves room for the sign and the point as well.
constexpr size_t kFixedTextSize = 350;
constexpr SQLLEN kLongestValue = UINT16_MAX;
constexpr size_t kScaleSize = sizeof(int16_t);
constexpr int kCentury = 100;
constexpr int kYearOfShortDates = 1900;

size_t WidthOf(const OdbColumnBinding::Shape& shape) {
  switch (shape.c_type) {
    case SQL_C_BIT:
    case SQL_C_TINYINT:
      return sizeof(SQLCHAR);
    case SQL_C_SHORT:
      return sizeof(SQLSMALLINT);
    case SQL_C_LONG:
      return sizeof(SQLINTEGER);
    case SQL_C_FLOAT:
      return sizeof(SQLREAL);
    case SQL_C_DOUBLE:
      return sizeof(SQLDOUBLE);
    case SQL_C_DATE:
      return sizeof(DATE_STRUCT);
    case SQL_C_TIME:
      return sizeof(TIME_STRUCT);
    case SQL_C_TIMESTAMP:
      return sizeof(TIMESTAMP_STRUCT);
    default:
      return shape.precision;
  }
}

// One byte more than the value takes, since the manager ends a text with a null. A decimal text of
// 40 digits gets 41 + 3 = 44 bytes; one of 10 digits would need 14 but gets 32, in case it comes
// with an exponent.
size_t BoundSizeOf(const OdbColumnBinding::Shape& shape) {
  const size_t size = WidthOf(shape) + 1;
  const bool is_number_text =
      shape.c_type == SQL_C_CHAR && ValueFamily(shape.form) == FAMILY_NUMBER;
  return is_number_text ? std::max(size + kDecimalSigns, kExponentTextSize)
                        : std::max(size, kSmallestBuffer);
}

HostBlock HostBufferFor(const HostServices& host, uint8_t form, size_t width) {
  if (ValueFamily(form) == FAMILY_TEXT) return OdbHostAlloc(host, LmbcsSizeFor(width));
  if (ValueFamily(form) == FAMILY_BYTES) return OdbHostAlloc(host, width);
  if (form == PACKED_DECIMAL) return OdbHostAlloc(host, kScaleSize + width);
  return HostBlock(host);
}

int16_t StatusOf(NumResult result) {
  if (result == NumResult::kNull) return COLUMN_NULL;
  const bool converted = result == NumResult::kDone || result == NumResult::kUnderflow;
  return converted ? COLUMN_PRESENT : COLUMN_BAD_VALUE;
}

std::optional<double> ParseNumber(std::string_view text) {
  text = Trim(text);
  if (text.starts_with('+')) text.remove_prefix(1);
  const std::optional<double> number = TextToNumber<double>(text);
  return number && std::isfinite(*number) ? number : std::nullopt;
}

bool IsYes(char letter) { return AsciiUpper(letter) == 'T' || AsciiUpper(letter) == 'Y'; }

// Packs digits with a sign and a point, after their scale. `block` holds at least as many bytes as
// the column has digits.
std::optional<size_t> Pack(std::string_view text, size_t precision, std::span<std::byte> block) {
  text = Trim(text);
  const size_t point = text.find('.');
  // "-12.50" has six characters and its point at index 3, which gives a scale of 6 - 3 - 1 = 2.
  const auto scale = static_cast<int16_t>(point == text.npos ? 0 : text.size() - point - 1);
  // A source may deliver more digits than it announced, as for a sum.
  const size_t digits = std::max<size_t>(precision, std::ranges::count_if(text, IsAsciiDigit));
  // Two digits share a byte and the sign takes half of one, so 5 digits need 5 / 2 + 1 = 3 bytes.
  // The length never exceeds the room behind the scale, nor 255 bytes.
  const size_t length = std::min({digits / 2 + 1, block.size() - kScaleSize, size_t{UINT8_MAX}});
  if (NumTextToBcd(text, block.subspan(kScaleSize, length)) != NumResult::kDone) {
    return std::nullopt;
  }
  WriteLe<int16_t>(block, 0, scale);
  return length;
}

// 06:30:00 gives 6/24 + 30/1440, about 0.2708.
double DayFractionOf(int hour, int minute, int second) {
  return hour * (1.0 / 24) + minute * (1.0 / (24 * 60)) + second * (1.0 / kSecondsPerDay);
}

std::optional<ValueRecord> MomentOn(CivilDate date, uint8_t type = BPDATE, double fraction = 0) {
  // Years 0 to 99 are taken as 1900 to 1999, so 97 becomes 1997. This comes before the check, so
  // that the date checked is the one whose day number is taken.
  if (date.year >= 0 && date.year < kCentury) date.year += kYearOfShortDates;
  if (!IsValidDate(date)) return std::nullopt;
  return ValueRecord{{.real = static_cast<double>(DayNumberOf(date)) + fraction}, type};
}

// YYYY-MM-DD, with any signs between the fields.
std::optional<ValueRecord> ParseDate(std::string_view text) {
  constexpr DigitField kYear = {0, 4};
  constexpr DigitField kMonth = {5, 2};
  constexpr DigitField kDay = {8, 2};
  // The length is checked before the fields are cut out at fixed places. Whatever follows the
  // tenth character is ignored, so "1997-03-05 10:00" gives 5 March 1997.
  if (text.size() < std::strlen("YYYY-MM-DD")) return std::nullopt;
  const std::array fields = {FieldOf(text, kYear), FieldOf(text, kMonth), FieldOf(text, kDay)};
  for (const std::string_view field : fields) {
    if (!std::ranges::all_of(field, IsAsciiDigit)) return std::nullopt;
  }
  return MomentOn({ReadDigits(fields[0]), ReadDigits(fields[1]), ReadDigits(fields[2])});
}

}  // namespace

// Members are initialized in the order of their declaration, so width_ must stay declared before
// host_buffer_, whose size is computed from it.
OdbColumnBinding::OdbColumnBinding(const HostServices& host, const Shape& shape)
    : sql_type_(shape.sql_type),
      c_type_(shape.c_type),
      first_form_(shape.form),
      width_(WidthOf(shape)),
      bound_(FixedBlock::Allocate(host, BoundSizeOf(shape))),
      host_buffer_(HostBufferFor(host, shape.form, width_)) {}

// The manager keeps both addresses and writes through them at each fetch. length_ lies in this
// object itself, so after a move the manager would still write to the old place.
void OdbColumnBinding::Bind(Statement& statement, SQLUSMALLINT column) {
  Check(statement.Map(SQLBindCol(statement.handle(), column, c_type_, bound_.data(),
                                 static_cast<SQLLEN>(bound_.size()), &length_)));
}

void OdbColumnBinding::ExpectValue() {
  // A null in the row before leaves SQL_NULL_DATA in length_. Without the reset, a fixed-size
  // value whose length the driver does not write would be taken for null too. Text and binary
  // values are left out, as only the driver knows their length.
  if (!HoldsText()) length_ = static_cast<SQLLEN>(width_);
}

ValueData OdbColumnBinding::EmptyValue() const {
  if (!host_buffer_) return {};
  const BufferValue buffer = HostBufferWith(0);
  if (first_form_ == PACKED_DECIMAL) return {.packed = {.size = buffer.size, .ref = buffer.ref}};
  return {.buffer = buffer};
}

void OdbColumnBinding::Deliver(ColumnDescriptor& column) const {
  // An empty text counts as null too. SQL_NO_TOTAL is negative but lets the value through, and
  // Bytes then takes the whole buffer.
  if (length_ == 0 || length_ == SQL_NULL_DATA) {
    column.status = COLUMN_NULL;
  } else if (length_ > kLongestValue || (length_ < 0 && length_ != SQL_NO_TOTAL)) {
    column.status = COLUMN_BAD_VALUE;
  } else {
    const uint8_t type = column.delivered_type;
    column.status = Convert(type < FAMILY_EXTENDED ? type : StandardFormOf(type), column.value);
  }
}

std::string_view OdbColumnBinding::Bytes() const {
  // The last byte of a text buffer is for the closing null. With 16 bytes bound and a reported
  // length of 20, 15 bytes are given, and IsCut is true because 15 differs from 20.
  const size_t room = c_type_ == SQL_C_CHAR ? bound_.size() - 1 : bound_.size();
  return {bound_.data<char>(), length_ == SQL_NO_TOTAL ? room : std::min<size_t>(length_, room)};
}

bool OdbColumnBinding::IsCut() const { return std::ssize(Bytes()) != length_; }

std::optional<double> OdbColumnBinding::ReadNumber(uint8_t form) const {
  switch (c_type_) {
    case SQL_C_DOUBLE:
      return As<SQLDOUBLE>();
    case SQL_C_FLOAT:
      return As<SQLREAL>();
    case SQL_C_LONG:
      return As<SQLINTEGER>();
    case SQL_C_SHORT:
      return As<SQLSMALLINT>();
    case SQL_C_TINYINT:
      return As<SQLSCHAR>();
    case SQL_C_BIT:
      return As<SQLCHAR>();
    case SQL_C_CHAR:
      // A cut number is not used, since 1234567 cut to 1234 would pass for a valid but different
      // value.
      if (const auto number = ParseNumber(Bytes()); number && !IsCut()) return number;
      // For a truth value the first letter decides, so "true" and "y" give 1 and other words 0.
      // Deliver has ruled out length 0, so there is a first character.
      if (sql_type_ == SQL_BIT || form == BOOLEAN) return IsYes(Bytes().front()) ? 1 : 0;
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

std::optional<ValueRecord> OdbColumnBinding::ReadMoment() const {
  switch (c_type_) {
    case SQL_C_DATE: {
      const auto& date = As<DATE_STRUCT>();
      return MomentOn({date.year, date.month, date.day});
    }
    case SQL_C_TIME: {
      const auto& time = As<TIME_STRUCT>();
      return ValueRecord{{.real = DayFractionOf(time.hour, time.minute, time.second)}, BPTIME};
    }
    case SQL_C_TIMESTAMP: {
      const auto& stamp = As<TIMESTAMP_STRUCT>();
      return MomentOn({stamp.year, stamp.month, stamp.day}, BPDATETIME,
                      DayFractionOf(stamp.hour, stamp.minute, stamp.second));
    }
    case SQL_C_CHAR:
      return ParseDate(Bytes());
    default:
      return std::nullopt;
  }
}

int16_t OdbColumnBinding::Convert(uint8_t form, ValueData& value) const {
  switch (ValueFamily(form)) {
    case FAMILY_TEXT:
      return ToText(form, value);
    case FAMILY_BYTES:
      return ToBytes(value);
    case FAMILY_DATE:
      return ToMoment(form, value);
    default:
      return form == PACKED_DECIMAL ? ToPacked(value) : ToNumber(form, value);
  }
}

int16_t OdbColumnBinding::ToText(uint8_t form, ValueData& value) const {
  // The host buffer exists only if the first form needed one, so a column that began as a plain
  // number or date cannot turn into text later.
  if (!host_buffer_ || !HoldsText()) return COLUMN_BAD_VALUE;
  std::string_view text = Bytes();
  if (form == VARYING_LMBCS) text = TrimEnd(text);
  value.buffer =
      HostBufferWith(OdbAnsiToLmbcs(text, {host_buffer_.data<char>(), host_buffer_.size()}));
  return COLUMN_PRESENT;
}

int16_t OdbColumnBinding::ToBytes(ValueData& value) const {
  if (!host_buffer_) return COLUMN_BAD_VALUE;
  // The copy stops at the host buffer's size, so a longer value is cut and not written past the
  // end.
  value.buffer = HostBufferWith(Bytes().copy(host_buffer_.data<char>(), host_buffer_.size()));
  return COLUMN_PRESENT;
}

int16_t OdbColumnBinding::ToNumber(uint8_t form, ValueData& value) const {
  // A number that is bound in its own form passes as it is, even the lowest one.
  if (form == LONG_INTEGER && c_type_ == SQL_C_LONG) {
    value.long_integer = As<SQLINTEGER>();
  } else if (form == SHORT_INTEGER && c_type_ == SQL_C_SHORT) {
    value.short_integer = As<SQLSMALLINT>();
  } else if (form == FLOAT && c_type_ == SQL_C_FLOAT) {
    value.single = As<SQLREAL>();
  } else if (const std::optional<double> number = ReadNumber(form)) {
    value.real = *number;
    if (form != DOUBLE) return StatusOf(NumConvertValue(DOUBLE, form, value));
  } else {
    return COLUMN_BAD_VALUE;
  }
  return COLUMN_PRESENT;
}

int16_t OdbColumnBinding::ToPacked(ValueData& value) const {
  const std::optional<double> number = ReadNumber(PACKED_DECIMAL);
  if (!number || first_form_ != PACKED_DECIMAL) return COLUMN_BAD_VALUE;

  // Plain digits are packed from the text, since a double may not hold them all.
  std::string_view text = Bytes();
  std::array<char, kFixedTextSize> digits;
  // Text with an exponent and values bound as binary numbers are written out from the double:
  // 1.5E3 becomes 1500, with scale 0.
  if (c_type_ != SQL_C_CHAR || text.find_first_of("Ee") != text.npos) {
    text = {digits.data(),
            std::to_chars(digits.begin(), digits.end(), *number, std::chars_format::fixed).ptr};
  }
  const auto length = Pack(text, width_, {host_buffer_.data<std::byte>(), host_buffer_.size()});
  if (!length) return COLUMN_BAD_VALUE;
  value = EmptyValue();
  value.packed.length = static_cast<uint16_t>(*length);
  return COLUMN_PRESENT;
}

int16_t OdbColumnBinding::ToMoment(uint8_t form, ValueData& value) const {
  const std::optional<ValueRecord> moment = ReadMoment();
  if (!moment) return COLUMN_BAD_VALUE;
  value = moment->value;
  // These three share one representation, days with a fraction, so the value passes as it is: a
  // timestamp asked for as BPDATE keeps its time of day.
  if (form == BPDATETIME || form == BPDATE || form == BPTIME) return COLUMN_PRESENT;
  return StatusOf(NumConvertValue(moment->type, form, value));
}

BufferValue OdbColumnBinding::HostBufferWith(size_t length) const {
  return {static_cast<uint16_t>(length), static_cast<uint16_t>(host_buffer_.size()),
          host_buffer_.ref()};
}

}  // namespace qx::odbc
