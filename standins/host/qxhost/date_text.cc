/*
 * Turns ISO 8601 text into a day number with milliseconds, and back. Both directions go by the
 * same two pictures: a text is first matched against one, then its fields are read from the places
 * of their letters, and formatting overwrites those places in a copy. ParseDate leaves what
 * follows the separator to ParseTime and joins the two results.
 */
#include "standins/host/qxhost/date_text.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/ascii.h"
#include "support/numbers/digits.h"

namespace qx::qxhost {
namespace {

// In a picture, a letter stands for a digit of the field of that letter.
constexpr std::string_view kDatePicture = "YYYY-MM-DD";
constexpr std::string_view kTimePicture = "hh:mm:ss.fff";
constexpr std::string_view kMidnight = "00:00:00.000";
// These come to 5 and 8, the lengths of hh:mm and hh:mm:ss.
constexpr size_t kLengthToMinutes = kTimePicture.rfind(':');
constexpr size_t kLengthToSeconds = kTimePicture.find('.');

// The lengths must be equal too, so 2024-1-05 does not fit the date picture.
bool Fits(std::string_view text, std::string_view picture) {
  return std::ranges::equal(text, picture, [](char c, char wanted) {
    return IsAsciiLetter(wanted) ? IsAsciiDigit(c) : c == wanted;
  });
}

// The text must have passed Fits, and a letter's places must be adjacent, since they are taken as
// one run.
int Field(std::string_view text, std::string_view picture, char letter) {
  return ReadDigits(text.substr(picture.find(letter), std::ranges::count(picture, letter)));
}

void SetField(std::string& text, std::string_view picture, char letter, int value) {
  WriteDigits(value,
              std::span(text).subspan(picture.find(letter), std::ranges::count(picture, letter)));
}

}  // namespace

std::optional<Moment> ParseTime(std::string_view text) {
  // Lengths of 5, 8 and 10 or more pass, which refuses a dangling "12:30:" or "12:30:05."; Fits
  // then refuses more than 12.
  const bool ends_at_a_field = text.size() == kLengthToMinutes || text.size() == kLengthToSeconds ||
                               text.size() > kLengthToSeconds + 1;
  if (!ends_at_a_field || !Fits(text, kTimePicture.substr(0, text.size()))) return std::nullopt;

  // Midnight supplies the missing end, so 14:05:30.5 is read as 14:05:30.500, which is 50730500
  // milliseconds, and .5 means 500 and not 5.
  const std::string full = std::string(text).append(kMidnight.substr(text.size()));
  const ClockTime time = {Field(full, kTimePicture, 'h'), Field(full, kTimePicture, 'm'),
                          Field(full, kTimePicture, 's')};
  if (!IsValidTime(time)) return std::nullopt;
  return Moment{0, SecondsOf(time) * kMillisecondsPerSecond + Field(full, kTimePicture, 'f')};
}

std::optional<Moment> ParseDate(std::string_view text) {
  const size_t separator = text.find_first_of("T ");
  if (!Fits(text.substr(0, separator), kDatePicture)) return std::nullopt;
  const CivilDate date = {Field(text, kDatePicture, 'Y'), Field(text, kDatePicture, 'M'),
                          Field(text, kDatePicture, 'D')};
  // A date alone gets midnight, so an empty `time` means only that the text after the separator
  // was refused.
  const std::optional<Moment> time =
      separator == std::string_view::npos ? Moment() : ParseTime(text.substr(separator + 1));
  if (!IsValidDate(date) || !time) return std::nullopt;
  return Moment{static_cast<DayNumber>(DayNumberOf(date)), time->milliseconds};
}

Moment MomentOf(double days) {
  // Rounding comes before the split, so a fraction just short of midnight carries into the next
  // day instead of giving 86400000 milliseconds. The floor keeps the milliseconds positive before
  // day 0: -0.25 gives day -1 and 64800000.
  const double milliseconds = std::round(days * kMillisecondsPerDay);
  const double day = std::floor(milliseconds / kMillisecondsPerDay);
  // Written as a negation so that NaN is refused too, and placed before the cast, which is
  // undefined for a value out of range.
  if (!(day >= kFirstDay && day <= kLastDay)) throw std::runtime_error("a date is out of range");
  return {static_cast<DayNumber>(day),
          static_cast<int32_t>(milliseconds - day * kMillisecondsPerDay)};
}

std::string FormatDate(Moment moment) {
  const CivilDate date = CivilDateOf(moment.day);
  std::string text(kDatePicture);
  SetField(text, kDatePicture, 'Y', date.year);
  SetField(text, kDatePicture, 'M', date.month);
  SetField(text, kDatePicture, 'D', date.day);
  return text;
}

std::string FormatTime(Moment moment) {
  const ClockTime time = ClockTimeOf(moment.milliseconds / kMillisecondsPerSecond);
  const int decimals = moment.milliseconds % kMillisecondsPerSecond;
  std::string text(kTimePicture);
  SetField(text, kTimePicture, 'h', time.hour);
  SetField(text, kTimePicture, 'm', time.minute);
  SetField(text, kTimePicture, 's', time.second);
  SetField(text, kTimePicture, 'f', decimals);
  // Cuts off ".000"; otherwise all three decimals stay, as in 14:05:30.500.
  return decimals != 0 ? text : text.substr(0, kLengthToSeconds);
}

}  // namespace qx::qxhost
