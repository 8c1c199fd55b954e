#include "controllers/util/digit_text.h"

#include <algorithm>
#include <cmath>

#include "platform/clock.h"
#include "support/numbers/now.h"

namespace qx::ctl {
namespace {

constexpr double kNegligible = 0x1p-48;
constexpr double kBeyondDays = 0x1p23;
constexpr int kHoursPerDay = 24;

// All zeros but for the date, if `count` asks for one.
Converted<Digits> StartDigits(DayNumber day, int count) {
  if (!IsDigitCount(count)) return {{}, NumResult::kInvalid};
  Digits result = {.count = count};
  result.digits.fill('0');
  if (count <= 0) return {result};
  const NumResult outcome =
      NumDayNumberToDigits(day, std::span(result.digits).first<kDateDigits>());
  return {result, outcome};
}

std::span<char> TimePart(Digits& digits) {
  const size_t length = digits.text().time().size();
  return std::span(digits.digits).subspan(digits.view().size() - length, length);
}

FixedDays HalfOfLastDigit(int count) {
  const int time_digits = count > 0 ? count - kDateCount : -count;
  FixedDays half = (FixedDays{1} << kFixedDayPlaces) / (2 * kSecondsPerDay);
  for (int i = kTimeDigits; i < time_digits; ++i) half /= 10;
  return half;
}

// Hours, minutes, seconds and then hundredths of what is left: two digits at a time.
void WriteFraction(uint64_t fraction, std::span<char> time) {
  for (size_t i = 0; i < time.size(); i += 2) {
    const int radix = CountsSixths(i) ? 60 : 100;
    const FixedDays scaled = FixedDays{fraction} * (i == 0 ? kHoursPerDay : radix);
    const int pair = static_cast<int>(scaled >> kFixedDayPlaces);
    fraction = static_cast<uint64_t>(scaled);
    time[i] = static_cast<char>('0' + pair / 10);
    if (i + 1 < time.size()) time[i + 1] = static_cast<char>('0' + pair % 10);
  }
}

}  // namespace

Converted<Digits> CtlDateTimeToDigits(double value, int count) {
  if (count == 0) count = kDateCount;
  const double magnitude = std::fabs(value);
  if (magnitude < kNegligible) return StartDigits(0, count);
  if (std::isnan(value) || magnitude >= kBeyondDays) return {{}, NumResult::kOutOfRange};
  if (!IsDigitCount(count)) return {{}, NumResult::kInvalid};

  auto days = static_cast<FixedDays>(std::ldexp(magnitude, kFixedDayPlaces));
  if (value < 0) days = ~days;
  // The last moments of the calendar stay on its last day: rounded up, they would leave it.
  const FixedDays rounded = days + HalfOfLastDigit(count);
  if (rounded >> kFixedDayPlaces <= kLastDay || days >> kFixedDayPlaces != kLastDay) days = rounded;
  Converted<Digits> result = StartDigits(static_cast<DayNumber>(days >> kFixedDayPlaces), count);
  if (result.ok()) WriteFraction(static_cast<uint64_t>(days), TimePart(result.value));
  return result;
}

Converted<Digits> CtlConvertDigits(DayNumber day, uint32_t units, int count) {
  Converted<Digits> result = StartDigits(day, count);
  if (!result.ok()) return result;
  const std::span<char> time = TimePart(result.value);
  // The digits start as zeros, so the leading ones that a small value leaves are written already.
  // Each radix is a constant, which spares the processor a division.
  for (size_t i = time.size(); i-- > 0 && units != 0;) {
    if (CountsSixths(i)) {
      time[i] = static_cast<char>('0' + units % 6);
      units /= 6;
    } else {
      time[i] = static_cast<char>('0' + units % 10);
      units /= 10;
    }
  }
  return result;
}

void CtlTimeStamp(std::span<char, kTimeStampDigits> digits) {
  WriteTimeStamp(platform::CurrentLocalTime(), digits);
}

}  // namespace qx::ctl
