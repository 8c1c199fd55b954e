// The calls that need no server.

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ascii.h"
#include "standins/esql/error.h"
#include "standins/esql/esql.h"
#include "standins/esql/moment.h"
#include "support/numbers/calendar.h"

namespace {

constexpr int32_t kFailed = -1;

}  // namespace

int32_t WRTYPMSIZE(int16_t form, int32_t length) {
  switch (form) {
    case CCHARTYPE:
      return length + 1;
    case CVCHARTYPE:
      return EsqlLongestOf(length) + 1;
    case CSHORTTYPE:
      return sizeof(int16_t);
    case CLONGTYPE:
    case CDATETYPE:
      return sizeof(int32_t);
    case CFLOATTYPE:
      return sizeof(float);
    case CDOUBLETYPE:
      return sizeof(double);
    case CDECIMALTYPE:
    case CMONEYTYPE:
      return sizeof(EsqlDecimal);
    case CLOCATORTYPE:
      return sizeof(EsqlLocator);
    case SQLDTIME:
    case SQLINTERVAL:
      return sizeof(EsqlTime);
    default:
      return 0;
  }
}

void WLDCHAR(const char* from, int32_t count, char* to) {
  const std::string_view text = qx::TrimEnd({from, strnlen(from, count)});
  to[text.copy(to, text.size())] = '\0';
}

int32_t WRGETMSG(int16_t number, char* text, int16_t size) {
  const std::string_view message = qx::esql::MessageOf(number);
  if (message.empty() || std::cmp_greater_equal(message.size(), size)) return kFailed;
  text[message.copy(text, message.size())] = '\0';
  return 0;
}

namespace {

constexpr int32_t kBadDate = -1210;
constexpr int32_t kBadPattern = -1212;

constexpr std::string_view kDayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::string_view kMonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void AppendNumber(std::string& text, int number, int width) {
  char digits[8] = {};
  std::snprintf(digits, sizeof digits, "%0*d", width, number);
  text += digits;
}

// One run of a pattern's letters: dd, ddd, mm, mmm, yy or yyyy. False for any other run.
bool AppendField(std::string& text, char letter, size_t length, int64_t day,
                 const qx::CivilDate& date) {
  switch (letter) {
    case 'd':
      if (length == 2) AppendNumber(text, date.day, 2);
      if (length == 3) text += kDayNames[(day % 7 + 7) % 7];  // Day 0 was a Sunday.
      return length == 2 || length == 3;
    case 'm':
      if (length == 2) AppendNumber(text, date.month, 2);
      if (length == 3) text += kMonthNames[date.month - 1];
      return length == 2 || length == 3;
    default:
      if (length == 2) AppendNumber(text, date.year % 100, 2);
      if (length == 4) AppendNumber(text, date.year, 4);
      return length == 2 || length == 4;
  }
}

}  // namespace

// The pattern's runs of d, m and y stand for the date's fields; every other character stands for
// itself.
int32_t WRFMTDATE(int32_t date, const char* pattern, char* text) {
  const qx::CivilDate civil = qx::esql::CivilDateOfServerDay(date);
  if (civil.year < 1 || civil.year > 9999) return kBadDate;
  std::string formatted;
  for (std::string_view rest = pattern; !rest.empty();) {
    const char letter = qx::AsciiLower(rest.front());
    if (letter != 'd' && letter != 'm' && letter != 'y') {
      formatted += rest.front();
      rest.remove_prefix(1);
      continue;
    }
    const size_t length = std::min(rest.find_first_not_of(rest.front()), rest.size());
    if (!AppendField(formatted, letter, length, date, civil)) return kBadPattern;
    rest.remove_prefix(length);
  }
  text[formatted.copy(text, formatted.size())] = '\0';
  return 0;
}

int32_t WDTTOASC(const EsqlTime* value, char* text) {
  std::ranges::copy(value->text, text);
  return 0;
}

int32_t WINTOASC(const EsqlTime* value, char* text) { return WDTTOASC(value, text); }

int32_t WDECTODBL(const EsqlDecimal* value, double* result) {
  char text[sizeof value->digits + sizeof "e-32767"];
  char* end = std::copy_n(value->digits, value->length, text);
  *end++ = 'e';
  end = std::to_chars(end, std::end(text), -value->scale).ptr;
  return std::from_chars(text, end, *result).ec == std::errc() ? 0 : kFailed;
}
