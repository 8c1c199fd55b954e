#include "standins/esql/moment.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/ascii.h"
#include "support/numbers/digits.h"

namespace qx::esql {
namespace {

constexpr int64_t kTicksPerSecond = 100'000;
constexpr size_t kLongestField = 4;

// Takes a number from the front of `text`, and then `separator` if there is one.
bool Take(std::string_view& text, int& number, char separator = '\0') {
  const size_t count = std::ranges::find_if_not(text, IsAsciiDigit) - text.begin();
  if (count == 0 || count > kLongestField) return false;
  number = ReadDigits(text.substr(0, count));
  text.remove_prefix(count);
  if (separator == '\0') return true;
  if (!text.starts_with(separator)) return false;
  text.remove_prefix(1);
  return true;
}

bool ReadTime(std::string_view text, Moment& moment) {
  if (!Take(text, moment.time.hour, ':') || !Take(text, moment.time.minute)) return false;
  if (text.starts_with(':') && !Take(text = text.substr(1), moment.time.second)) return false;
  if (text.empty()) return true;
  std::string digits(text.substr(1));
  if (text.front() != '.' || !std::ranges::all_of(digits, IsAsciiDigit)) return false;
  digits.resize(kFractionDigits, '0');
  moment.fraction = ReadDigits(digits);
  return true;
}

bool ReadFields(std::string_view text, Moment& moment) {
  CivilDate& date = moment.date;
  if (text.find('/') != std::string_view::npos) {
    return Take(text, date.month, '/') && Take(text, date.day, '/') && Take(text, date.year) &&
           text.empty();
  }
  if (text.find('-') == std::string_view::npos) return ReadTime(text, moment);
  return Take(text, date.year, '-') && Take(text, date.month, '-') && Take(text, date.day) &&
         (text.empty() || ReadTime(Trim(text), moment));
}

// Where a field ends in the full text.
size_t EndOf(int field) {
  constexpr size_t kEndOfSeconds = 19;
  return field > kSecond ? kEndOfSeconds + 1 + field - kSecond : kLongestField + field / 2 * 3;
}

size_t StartOf(int field) {
  if (field == kYear) return 0;
  return field > kSecond ? EndOf(kSecond) : EndOf(field) - 2;
}

}  // namespace

int64_t Moment::Ticks() const {
  return (DayNumberOf(date) * kSecondsPerDay + SecondsOf(time)) * kTicksPerSecond + fraction;
}

std::string Moment::Text(int first, int last) const {
  std::array<char, 96> full = {};
  std::snprintf(full.data(), full.size(), "%04d-%02d-%02d %02d:%02d:%02d.%05d", date.year,
                date.month, date.day, time.hour, time.minute, time.second, fraction);
  return std::string(std::string_view(full.data(), EndOf(last)).substr(StartOf(first)));
}

std::optional<Moment> ReadMoment(std::string_view text) {
  Moment moment;
  if (!ReadFields(text, moment) || !IsValidDate(moment.date) || !IsValidTime(moment.time)) {
    return std::nullopt;
  }
  return moment;
}

}  // namespace qx::esql
