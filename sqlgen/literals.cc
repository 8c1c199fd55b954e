/*
 * Turns a typed constant of a condition into SQL text. Numbers are formatted here and texts are
 * quoted by the writer, while truth values and most dates go to the dialect, since sources
 * disagree about them. A date first becomes the fourteen digits YYYYMMDDhhmmss; the dialect then
 * calls back into the helpers at the end to arrange them. Values that cannot be converted raise an
 * error code instead of giving partial text.
 */
#include "sqlgen/literals.h"

#include <cmath>

#include "platform/bytes.h"
#include "support/numbers/date_digits.h"
#include "support/numbers/number_text.h"
#include "support/numbers/packed_decimal.h"

namespace qx::sqlgen {
namespace {

// Most hosts give a time of day as a fraction of day 1. These two products do not.
constexpr int16_t kProductWithTypedTimes = 1;
constexpr int16_t kProductWithTimesOnDayZero = 4;

std::string Join(std::string_view first, std::string_view second, std::string_view third,
                 char separator) {
  return std::string(first) + separator + std::string(second) + separator + std::string(third);
}

std::string_view Year(std::string_view digits) { return FieldOf(digits, kYearField); }
std::string_view Month(std::string_view digits) { return FieldOf(digits, kMonthField); }
std::string_view Day(std::string_view digits) { return FieldOf(digits, kDayField); }

// The string gets its full length first because the conversion fills it in place.
std::string DigitsOf(double date_time) {
  std::string digits(kDateDigits + kTimeDigits, '0');
  if (NumDateTimeToDigits(date_time, digits, DigitLayout::kDateAndTime) != NumResult::kDone) {
    Raise(GEN_NUMBER_FORMAT);
  }
  return digits;
}

// The caller sets either the day or the seconds. All fourteen digits are made in both cases, so
// that the layout helpers find each field where they expect it.
std::string DigitsOf(DaySeconds value) {
  std::string digits(kDateDigits + kTimeDigits, '0');
  if (NumDaySecondsToDigits(value, digits, DigitLayout::kDateAndTime) != NumResult::kDone) {
    Raise(GEN_NUMBER_FORMAT);
  }
  return digits;
}

// Tells a time from a date by its day. With times on day 1, a date value of 1.5 loses that day and
// is written as the time 12:00:00. For the product with typed times the value and its kind stay as
// they are.
void WriteDateValue(SqlWriter& out, DateLiteral literal, double value) {
  const int16_t product = out.dialect().connection().host_product;
  const double day_of_times = product == kProductWithTimesOnDayZero ? 0 : 1;
  if (product != kProductWithTypedTimes && std::floor(value) == day_of_times) {
    value -= day_of_times;
    if (literal == DateLiteral::kDate) literal = DateLiteral::kTime;
  }
  out.dialect().WriteDate(out, literal, DigitsOf(value));
}

// The block starts with a little-endian int16_t, which packed.length does not count, and the
// decimal's bytes follow. That number goes into the format: 2 gives 18.2F.
NumText PackedText(const SqlWriter& out, const PackedValue& packed) {
  const ByteView block(out.Lock<const std::byte>(packed.ref, LockKind::kConstant),
                       sizeof(int16_t) + packed.length);
  const std::string format = "18." + std::to_string(ReadLe<int16_t>(block, 0)) + "F";
  return NumBcdToText(block.subspan(sizeof(int16_t)), NumParseFloatFormat(format));
}

// The parameter is wide enough for all three integer types, so an unsigned 65535 does not turn
// negative.
NumText IntegerText(int32_t value) { return NumIntegerToText(value, NumParseIntegerFormat("11L")); }

}  // namespace

void WriteConstant(SqlWriter& out, const ConditionNode& constant) {
  // This comes before the switch because a null constant needs no value, whatever its type.
  if (constant.is_null != 0) return out.Put(Token::kNull);

  const ValueData& value = constant.value;
  switch (constant.type) {
    case BOOLEAN:
      return out.dialect().WriteBoolean(out, value.boolean != 0);
    case DOUBLE:
      return out.Put(NumDoubleToText(value.real, NumParseFloatFormat("26.14G")));
    case FLOAT:
      // A float gets fewer digits than a double, since widening it exposes its rounding: 0.1
      // becomes 0.10000000149.
      return out.Put(NumDoubleToText(value.single, NumParseFloatFormat("20.6G")));
    case LONG_INTEGER:
      return out.Put(IntegerText(value.long_integer));
    case SHORT_INTEGER:
      return out.Put(IntegerText(value.short_integer));
    case USHORT_INTEGER:
      return out.Put(IntegerText(value.ushort_integer));
    case PACKED_DECIMAL:
      return out.Put(PackedText(out, value.packed));
    case VARYING_LMBCS:
    case FIXED_LMBCS:
      return out.PutQuoted(out.Lock<const char>(value.buffer.ref, LockKind::kConstant));
    case BPDATETIME: {
      // Without a fraction the value is written as a date: 34000.0 is a date, 34000.25 a date with
      // a time.
      const bool whole_day = value.real == std::floor(value.real);
      return WriteDateValue(out, whole_day ? DateLiteral::kDate : DateLiteral::kDateTime,
                            value.real);
    }
    case BPDATE:
      return WriteDateValue(out, DateLiteral::kDate, value.real);
    case BPTIME:
      return WriteDateValue(out, DateLiteral::kTime, value.real);
    // A day count skips the test for times in WriteDateValue, so day 1 stays a date. It has its
    // own literal kind because a dialect may write it differently from other dates.
    case BPDAYS:
      return out.dialect().WriteDate(out, DateLiteral::kDayNumber,
                                     DigitsOf(DaySeconds{.day = value.long_integer}));
    // Seconds do not pass through the dialect: each source gets a plain quoted time.
    case BPSECONDS:
      return out.Put(Token::kQuote, TimeOfDay(DigitsOf(DaySeconds{.seconds = value.long_integer})),
                     Token::kQuote);
    default:
      Raise(GEN_BAD_OPERAND);
  }
}

std::string SlashedDate(std::string_view digits) {
  return Join(Month(digits), Day(digits), Year(digits), '/');
}

std::string DashedDate(std::string_view digits) {
  return Join(Year(digits), Month(digits), Day(digits), '-');
}

// Needs the date digits in front even though it drops them. Given only the six digits of a time,
// substr would throw.
std::string TimeOfDay(std::string_view digits) {
  const std::string_view time = digits.substr(kDateDigits);
  return Join(FieldOf(time, kHourField), FieldOf(time, kMinuteField), FieldOf(time, kSecondField),
              ':');
}

void WriteQuotedDateTime(SqlWriter& out, std::string_view digits) {
  out.Put(Token::kQuote, DashedDate(digits), Token::kBlank, TimeOfDay(digits), ".", Token::kQuote);
}

// Does not raise on failure; callers test a width with ok() because the error code depends on the
// column's type.
NumText SizeText(int16_t size) { return NumIntegerToText(size, NumParseIntegerFormat("5S")); }

}  // namespace qx::sqlgen
