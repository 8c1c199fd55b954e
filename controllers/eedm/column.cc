/*
 * Turns one column of a query's result into a value for a controller: it offers output types, lays
 * out the buffer that a fetch fills, and converts what arrives there. Choosing or requesting a
 * type sizes the buffer through FetchAs, and Attach then gives the addresses of the buffer and the
 * indicator to a variable of the SQLDA. A later change of type may move the buffer, so the
 * variable must be attached again before the next fetch. Deliver hands out pointers into the
 * column's own storage, which hold only until the next fetch, delivery or change of type.
 */
#include "controllers/eedm/column.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "controllers/framework/objects.h"
#include "controllers/util/number_text.h"
#include "controllers/util/pictures.h"
#include "platform/ascii.h"
#include "support/numbers/ieee.h"
#include "support/numbers/px_numbers.h"

namespace qx::eedm {
namespace {

constexpr uint8_t kOfSmallint[] = {CTL_TYPE_SHORT,  CTL_TYPE_USHORT, CTL_TYPE_LONG,
                                   CTL_TYPE_DOUBLE, CTL_TYPE_FLOAT,  CTL_TYPE_BOOLEAN};
constexpr uint8_t kOfInteger[] = {CTL_TYPE_LONG,   CTL_TYPE_DOUBLE, CTL_TYPE_FLOAT,
                                  CTL_TYPE_USHORT, CTL_TYPE_SHORT,  CTL_TYPE_BOOLEAN};
constexpr uint8_t kOfDecimal[] = {CTL_TYPE_PACKED, CTL_TYPE_DOUBLE, CTL_TYPE_FLOAT,  CTL_TYPE_LONG,
                                  CTL_TYPE_USHORT, CTL_TYPE_SHORT,  CTL_TYPE_BOOLEAN};
// Shares the list for decimals without its first entry, so a float defaults to a double and is not
// offered as packed.
constexpr std::span<const uint8_t> kOfFloat = std::span(kOfDecimal).subspan(1);
constexpr uint8_t kOfVarchar[] = {CTL_TYPE_VARYING_TEXT, CTL_TYPE_FIXED_TEXT};
constexpr uint8_t kOfChar[] = {CTL_TYPE_FIXED_TEXT, CTL_TYPE_VARYING_TEXT};
constexpr uint8_t kOfLongVarchar[] = {kTypeLongText, CTL_TYPE_VARYING_TEXT};
constexpr uint8_t kOfVarBinary[] = {kTypeVarBinary, CTL_TYPE_BYTES};
constexpr uint8_t kOfCharBinary[] = {kTypeCharBinary, CTL_TYPE_BYTES};
constexpr uint8_t kOfLongBinary[] = {kTypeLongBinary, CTL_TYPE_BYTES};
constexpr uint8_t kOfDate[] = {CTL_TYPE_DATE, CTL_TYPE_DATETIME, CTL_TYPE_DAYS, CTL_TYPE_TIME,
                               CTL_TYPE_SECONDS};
constexpr uint8_t kOfTime[] = {CTL_TYPE_TIME, CTL_TYPE_DATETIME, CTL_TYPE_SECONDS, CTL_TYPE_DATE,
                               CTL_TYPE_DAYS};
constexpr uint8_t kOfTimestamp[] = {CTL_TYPE_DATETIME, CTL_TYPE_DATE, CTL_TYPE_TIME, CTL_TYPE_DAYS,
                                    CTL_TYPE_SECONDS};

// 31 digits, a sign and a point.
constexpr size_t kDecimalTextWidth = 33;

// Stores the address and copies nothing, so the bytes must outlive the caller's use of the fields.
void Point(CtlCursorFields& fields, ByteView data) {
  fields.data = data.data();
  fields.data_length = static_cast<int16_t>(data.size());
}

template <typename Number>
bool Put(Number number, ByteSpan place, CtlCursorFields& fields) {
  WriteLe<Number>(place, 0, number);
  Point(fields, place.first(sizeof(Number)));
  return true;
}

template <typename Integer>
bool PutInteger(double number, ByteSpan place, CtlCursorFields& fields) {
  // The fraction goes before the range is checked, so 32767.9 fits a short as 32767 while 32768
  // does not. The cast comes last because converting a double that is out of range is undefined; a
  // NaN fails the comparisons and never gets there.
  number = std::trunc(number);
  return number >= std::numeric_limits<Integer>::min() &&
         number <= std::numeric_limits<Integer>::max() &&
         Put(static_cast<Integer>(number), place, fields);
}

}  // namespace

Column::Column(const SqlVariable& described, std::pmr::memory_resource* memory)
    : described_(described), fetched_(memory) {
  // The buffer has the described type from the start, so Number can read a numeric column for
  // which no output type was ever chosen.
  FetchAs(described_type());
}

// An empty list means that the column cannot be delivered in any type; Describe then reports 0 as
// its default.
std::span<const uint8_t> Column::OutputTypes() const {
  switch (described_type()) {
    case SQL_SMALLINT:
      return kOfSmallint;
    case SQL_INTEGER:
      return kOfInteger;
    case SQL_DECIMAL:
      return kOfDecimal;
    case SQL_FLOAT:
      return kOfFloat;
    case SQL_C_STRING:
      return kOfVarchar;
    case SQL_VARCHAR:
      return IsBitData() ? kOfVarBinary : kOfVarchar;
    case SQL_CHAR:
      return IsBitData() ? kOfCharBinary : kOfChar;
    case SQL_LONG_VARCHAR:
      return IsBitData() ? kOfLongBinary : kOfLongVarchar;
    case SQL_DATE:
      return kOfDate;
    case SQL_TIME:
      return kOfTime;
    case SQL_TIMESTAMP:
      return kOfTimestamp;
    default:
      return {};
  }
}

void Column::Describe(CtlCursorFields& fields) const {
  const bool is_decimal = described_type() == SQL_DECIMAL;
  fields.data = described_.name;
  // The name is passed with a length and no terminator, so the length is kept within the name's
  // array.
  fields.data_length = std::clamp<int16_t>(described_.name_length, 0, sizeof(described_.name));
  // For a decimal, the length in the description holds the precision and the scale, not a number
  // of bytes.
  fields.column_length = is_decimal ? DecimalPrecision(described_.length) : described_.length;
  fields.scale = is_decimal ? DecimalScale(described_.length) : 0;
  fields.null_flag = (described_.type & SQL_NULLABLE) != 0 ? CTL_NULL : 0;
  fields.default_type = OutputTypes().empty() ? 0 : OutputTypes().front();
}

void Column::Choose(uint8_t output_type) {
  // A number stays in the server's type whatever the output type, and DeliverNumber converts it
  // after each fetch.
  if (output_type == 0 || IsNumeric(described_type())) {
    FetchAs(described_type());
    output_type_ = output_type;
  } else {
    Request(output_type);
  }
}

void Column::Request(uint8_t output_type) {
  // Bits and dates are never converted by the server. Bits go out as they are, and DeliverDigits
  // picks the wanted part out of the text of a date or time.
  const bool keeps_type = IsBitData() || IsDateOrTime(described_type());
  FetchAs(keeps_type ? described_type() : SqlTypeOf(output_type));
  output_type_ = output_type;
}

int16_t Column::value_size() const { return ctl::CtlValueSize(output_type_, ByteLength()); }

void Column::Attach(SqlVariable& variable) {
  // The nullable bit is kept from the description even if the type changes, since it tells the
  // server that there is an indicator to set. is_null tests the same bit.
  variable.type = static_cast<int16_t>(fetched_type_ | (described_.type & SQL_NULLABLE));
  variable.length = fetched_length_;
  variable.data = fetched_.data();
  variable.indicator = &indicator_;
}

std::optional<double> Column::Number() const {
  switch (fetched_type_) {
    case SQL_SMALLINT:
      return ReadLe<int16_t>(fetched_, 0);
    case SQL_INTEGER:
      return ReadLe<int32_t>(fetched_, 0);
    case SQL_FLOAT:
      return ReadLe<double>(fetched_, 0);
    // A packed decimal becomes a double by way of its text, with the scale taken from the length
    // word that FetchAs kept.
    case SQL_DECIMAL: {
      const Converted<std::string> text = ctl::CtlPackedToText(
          fetched_, {kDecimalTextWidth, static_cast<size_t>(DecimalScale(fetched_length_))});
      const Converted<double> number = PxTextToDouble(text.value);
      return text.ok() && number.ok() ? std::optional(number.value) : std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

bool Column::Deliver(const Pictures& pictures, CtlCursorFields& fields) {
  if (IsDateOrTime(fetched_type_)) return DeliverDigits(pictures, fields);
  // A packed output skips the conversion and falls through to Text, which returns the decimal's
  // bytes unchanged.
  if (IsNumeric(fetched_type_) && output_type_ != CTL_TYPE_PACKED) return DeliverNumber(fields);
  const bool is_trimmed = output_type_ == CTL_TYPE_VARYING_TEXT;
  Point(fields, is_trimmed ? AsBytes(TrimEnd(AsText(Text()))) : Text());
  return true;
}

bool Column::IsBitData() const {
  const SqlType type = described_type();
  // Code page 0 is what marks a character column as holding bits.
  return (type == SQL_CHAR || HasLengthWord(type)) && described_.code_page == 0;
}

int16_t Column::ByteLength() const {
  // A negative length counts as 0; in FetchAs it would otherwise turn into a huge size.
  return described_type() == SQL_DECIMAL ? DecimalBytes(described_.length)
                                         : std::max<int16_t>(described_.length, 0);
}

void Column::FetchAs(SqlType type) {
  int16_t size = ByteLength();
  if (type == SQL_FLOAT) size = sizeof(double);
  if (type == SQL_INTEGER) size = sizeof(int32_t);
  if (type == SQL_SMALLINT) size = sizeof(int16_t);
  // A varying type needs two more bytes for the length that the server writes ahead of the data. A
  // VARCHAR of 30 gets a buffer of 32, while fetched_length_ stays 30.
  fetched_.assign(size + (HasLengthWord(type) ? sizeof(int16_t) : 0), std::byte{0});
  fetched_type_ = type;
  fetched_length_ = type == SQL_DECIMAL ? described_.length : size;
}

ByteView Column::Text() const {
  if (!HasLengthWord(fetched_type_)) return fetched_;
  // A length word of 5 selects bytes 2 to 6 of the buffer; substr stops at the buffer's end if the
  // word says more.
  return AsBytes(AsText(fetched_).substr(sizeof(int16_t), ReadLe<uint16_t>(fetched_, 0)));
}

bool Column::DeliverNumber(CtlCursorFields& fields) {
  const std::optional<double> number = Number();
  if (!number) return false;
  switch (output_type_) {
    case CTL_TYPE_BOOLEAN:
      // A boolean goes out as a 16-bit 1 or 0, and any value other than zero is 1.
      return Put<int16_t>(*number != 0, number_, fields);
    case CTL_TYPE_FLOAT: {
      const Converted<float> single = NumDoubleToSingle(*number);
      return single.ok() && Put(single.value, number_, fields);
    }
    case CTL_TYPE_LONG:
      return PutInteger<int32_t>(*number, number_, fields);
    case CTL_TYPE_SHORT:
      return PutInteger<int16_t>(*number, number_, fields);
    case CTL_TYPE_USHORT:
      return PutInteger<uint16_t>(*number, number_, fields);
    default:
      return Put(*number, number_, fields);
  }
}

// The part that a column lacks, its date or its time, is all zeros.
bool Column::DeliverDigits(const Pictures& pictures, CtlCursorFields& fields) {
  const std::string_view picture = pictures.For(fetched_type_);
  int count = ctl::CtlDigitPatternValue(picture);
  const SqlType wanted = SqlTypeOf(output_type_);
  // The count follows the picture unless only a part is wanted: a timestamp delivered as a date
  // stops after the digits of the date. A time column delivered as a time keeps the count of its
  // own picture.
  if (wanted == SQL_DATE) count = ctl::kDateCount;
  if (wanted == SQL_TIME && fetched_type_ != SQL_TIME) count = ctl::kTimeCount;

  const std::optional<ctl::Digits> digits =
      ctl::CtlParseDigitString(AsText(fetched_).substr(0, picture.size()), count, picture);
  if (!digits) return false;
  // Kept in the column because the fields point at the digits after this method has returned.
  digits_ = *digits;
  fields.data = digits_.digits.data();
  fields.data_length = static_cast<int16_t>(count);
  return true;
}

}  // namespace qx::eedm
