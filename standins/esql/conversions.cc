// The calls that need no server.

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/ascii.h"
#include "standins/esql/error.h"
#include "standins/esql/esql.h"
#include "support/numbers/date_digits.h"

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

int32_t WRFMTDATE(int32_t date, const char* pattern, char* text) {
  if (std::string_view(pattern) != "yyyymmdd") return kFailed;
  text[qx::kDateDigits] = '\0';
  const std::span<char, qx::kDateDigits> digits(text, qx::kDateDigits);
  return qx::NumDayNumberToDigits(date, digits) == qx::NumResult::kDone ? 0 : kFailed;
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
