/*
 * Turns digit texts into numbers and day counts, and doubles and dates into text. Date-time digits
 * become days in fixed point, the date giving the whole part and a sum of units the fraction, and
 * are cut to a double once, at the end. The two readers keep their last text and value between
 * calls, so that a repeat costs a comparison. A double goes the other way: rounded to decimal
 * digits, spelled in fixed or exponent notation, then held against the width.
 */
#include "core/text/value_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "controllers/util/pictures.h"
#include "platform/ascii.h"
#include "support/numbers/digits.h"

namespace qx::core {
namespace {

constexpr uint32_t kLargestDecimal = 65525;

using ctl::FixedDays;
using ctl::kFixedDayPlaces;
using ctl::RadixOfTimeDigit;

constexpr int kExponentBias = 1023;
constexpr int kFractionBits = std::numeric_limits<double>::digits - 1;

DayNumber DayOf(ctl::DigitText text) {
  return text.has_date() ? NumDigitsToDayNumber(text.view()).value : 0;
}

// The unit of each time digit: ten hours, an hour, ten minutes and so on. The excess in the first
// makes exact binary parts of a day, such as noon, come out exact.
constexpr auto kTimeUnits = [] {
  constexpr FixedDays kExcess = 2560;
  std::array<uint64_t, ctl::kMostTimeDigits> units{};
  // Ten hours are 5/12 of a day: 5 shifted one place less than a whole day is 5/2 days, and a
  // sixth of that is 5/12.
  units[0] = static_cast<uint64_t>(((FixedDays{5} << (kFixedDayPlaces - 1)) + kExcess) / 6);
  for (size_t i = 1; i < units.size(); ++i) units[i] = units[i - 1] / RadixOfTimeDigit(i);
  return units;
}();

// The unsigned sum wraps, which is how hours from 24 come round the day: 25 hours count as one.
uint64_t FractionOfDay(std::string_view time) {
  uint64_t fraction = 0;
  for (size_t i = 0; i < time.size(); ++i) fraction += DigitValue(time[i]) * kTimeUnits[i];
  return fraction;
}

// Keeps the 53 leading bits of the magnitude and drops the rest.
double TruncatedToDouble(FixedDays days) {
  const auto magnitude = static_cast<unsigned __int128>(days < 0 ? -days : days);
  const auto high = static_cast<uint64_t>(magnitude >> 64);
  const int width = high != 0 ? 128 - std::countl_zero(high)
                              : 64 - std::countl_zero(static_cast<uint64_t>(magnitude));
  // A magnitude of 60 bits loses its lowest 7, and one of 53 or fewer loses none. Zero has a width
  // of 0 and stays zero.
  const int dropped = std::max(width - std::numeric_limits<double>::digits, 0);
  const auto kept = static_cast<double>(static_cast<uint64_t>(magnitude >> dropped));
  // A power of two in the normal range, so that the product is exact.
  const auto scale = std::bit_cast<double>(
      static_cast<uint64_t>(kExponentBias + dropped - kFixedDayPlaces) << kFractionBits);
  return days < 0 ? -kept * scale : kept * scale;
}

// The digits from `first` up to `end`, where 0 is the first significant one.
std::string DigitRun(const DecimalDigits& digits, int first, int end) {
  // Places outside the significant digits are asked for too: below 0 for zeros after the point,
  // past the last for zeros before it.
  std::string run;
  for (int i = first; i < end; ++i) run += digits[i];
  return run;
}

// The exponent counts the digits before the point. Digits 43215 with exponent 4 give 4321.5;
// digits 123 with exponent -2 give 0.00123, as the run after the point starts at -2.
std::string FixedNotation(const DecimalDigits& digits, int kept, const DoubleFormat& format) {
  const int point = digits.exponent();
  std::string text = point > 0 ? DigitRun(digits, 0, point) : "0";
  if (kept > point) text += format.characters.point + DigitRun(digits, point, kept);
  return text;
}

std::string ExponentNotation(const DecimalDigits& digits, int kept, const DoubleFormat& format) {
  const ctl::NumberCharacters& characters = format.characters;
  std::string text(1, digits[0]);
  if (kept > 1) text += characters.point + DigitRun(digits, 1, kept);
  text += characters.exponent;

  // DecimalDigits has the point before the first digit and this notation after it, hence one less.
  const int exponent = digits.exponent() - 1;
  const bool in_full = format.form == DoubleFormat::Form::kExponent;
  if (exponent < 0) {
    text += characters.minus;
  } else if (in_full && characters.has_plus()) {
    text += characters.plus;
  }
  const ctl::IntegerFormat three_digits = {
      .width = 3, .padding = in_full ? ctl::Padding::kZeros : ctl::Padding::kNone};
  return text + ctl::CtlIntToText(std::abs(exponent), three_digits).value;
}

// Goes by the sign bit, so a negative zero keeps its minus.
std::string SignOf(double value, const DoubleFormat& format) {
  if (std::signbit(value)) return {format.characters.minus};
  if (format.shows_plus && format.characters.has_plus()) return {format.characters.plus};
  return format.form == DoubleFormat::Form::kExponent ? " " : "";
}

std::string Spell(double value, const DoubleFormat& format) {
  DecimalDigits digits(value);
  // Must come before the count and the exponent are read, as rounding can change both: 9.96 at two
  // digits becomes 10.
  digits.Round(format.digits);
  const std::string sign = SignOf(value, format);
  if (format.form == DoubleFormat::Form::kExponent) {
    return sign + ExponentNotation(digits, format.digits, format);
  }

  // Fixed notation may spend two zeros after the point, or three before it.
  const int kept = std::max(digits.count(), 1);
  const int point = digits.exponent();
  // 1000 has one digit and exponent 4, within 1 + 3, and stays as it is; 10000 becomes 1E4. 0.001
  // has exponent -2 and stays, while 0.0001 becomes 1E-4.
  if (point < -2 || point > kept + 3) return sign + ExponentNotation(digits, kept, format);
  std::string text = FixedNotation(digits, kept, format);
  // The zero before the point gives way if the text is just one character too wide: -0.25 becomes
  // -.25 at width 4.
  if (point <= 0 && sign.size() + text.size() == format.width + 1) text.erase(0, 1);
  return sign + text;
}

}  // namespace

std::optional<uint16_t> CoreParseDecimal(std::string_view digits) {
  uint32_t value = 0;
  for (const char c : digits) {
    // The limit is checked after each digit, so 32 bits suffice however long the text is.
    value = value * 10 + DigitValue(c);
    if (!IsAsciiDigit(c) || value > kLargestDecimal) return std::nullopt;
  }
  return static_cast<uint16_t>(value);
}

DayNumber CoreDayReader::Read(std::string_view date) {
  date = date.substr(0, kDateDigits);
  if (!has_day_ || !std::ranges::equal(date, digits_)) {
    day_ = NumDigitsToDayNumber(date).value;
    date.copy(digits_.data(), digits_.size());
    // A short date is converted but not kept, since it overwrites digits_ only in part.
    has_day_ = date.size() == digits_.size();
  }
  return day_;
}

std::optional<double> CoreDigitsToDateTime(ctl::DigitText text, CoreDayReader& days) {
  if (!ctl::IsDigitCount(text.count)) return std::nullopt;
  const DayNumber day = text.has_date() ? days.Read(text.view()) : 0;
  return TruncatedToDouble(day * (FixedDays{1} << kFixedDayPlaces) + FractionOfDay(text.time()));
}

std::optional<double> CoreDigitsToDateTime(ctl::DigitText text) {
  CoreDayReader days;
  return CoreDigitsToDateTime(text, days);
}

std::optional<double> CoreMomentReader::ReadAnew(ctl::DigitText text) {
  // A bad count leaves the last text and its moment as they were, so Read can still answer from
  // them.
  if (!ctl::IsDigitCount(text.count)) return std::nullopt;
  moment_ = CoreDigitsToDateTime(text, days_);
  text.view().copy(last_.digits.data(), last_.digits.size());
  last_.count = text.count;
  has_moment_ = true;
  return moment_;
}

Converted<DayAndUnits> CoreDigitsToDaySeconds(ctl::DigitText text) {
  if (text.has_date() && text.count < ctl::kDateCount) return {{}, NumResult::kInvalid};
  const DayNumber day = DayOf(text);
  const std::string_view time = text.time();
  uint64_t units = 0;
  for (size_t i = 0; i < time.size(); ++i) {
    // Each digit scales what came before by its radix. For 1230 the steps are 1, 12, 75 and 750,
    // the minutes up to half past twelve.
    units = units * RadixOfTimeDigit(i) + DigitValue(time[i]);
    // Checked at each digit, so the 64-bit value cannot wrap. The day is still given, with units
    // of 0.
    if (units > UINT32_MAX) return {{.day = day}, NumResult::kOutOfRange};
  }
  return {{.day = day, .units = static_cast<uint32_t>(units)}};
}

Converted<std::string> CoreFormatDouble(double value, const DoubleFormat& format) {
  std::string text = std::isnan(value) ? "" : Spell(value, format);
  // Must precede the padding, whose subtraction would wrap for a text wider than the field.
  if (text.size() > format.width) return {std::string(format.width, '*'), NumResult::kInvalid};
  if (format.right_justified) text.insert(0, format.width - text.size(), ' ');
  if (std::isnan(value)) return {text, NumResult::kNull};
  return {text, std::isinf(value) ? NumResult::kOutOfRange : NumResult::kDone};
}

std::optional<std::string> CoreFormatDateByPicture(double value, std::string_view picture,
                                                   std::string_view month_names) {
  const Converted<ctl::Digits> digits =
      ctl::CtlDateTimeToDigits(value, ctl::CtlDigitPatternValue(picture));
  if (!digits.ok()) return std::nullopt;
  return ctl::CtlFormatDigitString(digits.value.text(), picture, month_names);
}

}  // namespace qx::core
