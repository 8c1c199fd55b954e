#include "controllers/framework/login.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "controllers/framework/errors.h"
#include "controllers/framework/objects.h"
#include "controllers/util/setup_text.h"
#include "support/numbers/digits.h"

namespace qx::ctl {
namespace {

// The controllers' own date, which is also that of the oldest DBCORE that they work with.
constexpr std::string_view kDate = "19900729";

// Checks the date at `digits` and replaces it. Only the low four bits of a character are its digit.
bool ExchangeDate(std::span<char> digits) {
  const bool too_old =
      std::ranges::lexicographical_compare(digits, kDate, {}, DigitValue, DigitValue);
  for (size_t i = 0; i < digits.size(); ++i) {
    digits[i] = static_cast<char>(digits[i] - DigitValue(digits[i]) + DigitValue(kDate[i]));
  }
  return !too_old;
}

}  // namespace

void CtlReplyWithText(CtlRequest& request) {
  request.reply = request.text;
  request.reply_length = static_cast<int16_t>(request.text_length);
}

int16_t CtlExchangeDates(CtlRequest& login) {
  const std::string_view date = CtlFindKey(CtlTextOf(login), "BV").value_or("");
  const bool accepted = date.size() >= kDate.size() &&
                        ExchangeDate({login.text + (date.data() - login.text), kDate.size()});
  return accepted ? CTL_STATUS_OK : CtlSetError(CtlErrorOf(login), kStatusCoreVersion, "CORE_VER");
}

void CtlReplyWithoutUser(CtlRequest& request, std::span<char> text) {
  size_t length = text.size();
  const std::string_view user = CtlFindKey({text.data(), length}, "OU").value_or("");
  if (!user.empty()) {
    const std::span<char> rest = text.subspan(user.data() - text.data());
    *std::copy(rest.begin() + std::ssize(user), rest.end(), rest.begin()) = '\0';
    length -= user.size();
  }
  request.reply = text.data();
  request.reply_length = static_cast<int16_t>(length);
}

}  // namespace qx::ctl
