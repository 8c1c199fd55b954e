#include "standins/host/qxhost/value_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/ascii.h"
#include "platform/utf8.h"
#include "standins/host/qxhost/date_text.h"
#include "support/numbers/packed_decimal.h"

namespace qx::qxhost {
namespace {

using host::Value;

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr char kNegativeNibble = 'd';

[[noreturn]] void Refuse(std::string_view text, std::string_view why) {
  throw std::runtime_error('"' + std::string(text) + "\" " + std::string(why));
}

void CheckCharacter(char32_t character, const Fidelity& fidelity) {
  if (character == 0) throw std::runtime_error("a text cannot hold a NUL");
  const platform::CharMap* map = fidelity.code_page;
  if (character < 0x80 || (map != nullptr && map->FromUnicode(character))) return;
  std::string text;
  platform::AppendUtf8(text, character);
  if (map == nullptr) Refuse(text, "may be lost: the name of the character set has no code page");
  Refuse(text, "is not in code page " + std::to_string(map->code_page()) +
                   ", so the database cannot hold it");
}

template <typename Real>
Real ParseReal(std::string_view text) {
  std::string_view digits = Trim(text);
  if (digits.starts_with('+') && !digits.starts_with("+-")) digits.remove_prefix(1);
  Real number = 0;
  const char* last = digits.data() + digits.size();
  const auto [end, error] = std::from_chars(digits.data(), last, number);
  if (error == std::errc::result_out_of_range) Refuse(text, "is out of range");
  if (error != std::errc() || end != last || !std::isfinite(number)) {
    Refuse(text, "is not a number");
  }
  return number;
}

// The most negative number of a signed type is left out, since it stands for null.
template <typename Integer>
Integer ParseInteger(std::string_view text) {
  constexpr int kHighest = std::numeric_limits<Integer>::max();
  constexpr int kLowest = std::is_signed_v<Integer> ? -kHighest : 0;
  const double number = ParseReal<double>(text);
  if (number != std::floor(number) || number < kLowest || number > kHighest) {
    Refuse(text, "is not a whole number from " + std::to_string(kLowest) + " to " +
                     std::to_string(kHighest));
  }
  return static_cast<Integer>(number);
}

Value ParseBoolean(std::string_view text) {
  const std::string word = AsciiLower(Trim(text));
  if (word == "1" || word == "true") return Value::Boolean(true);
  if (word == "0" || word == "false") return Value::Boolean(false);
  Refuse(text, "is neither true nor false");
}

Value ParseDecimal(std::string_view text) {
  const std::string_view number = Trim(text);
  const size_t point = number.find('.');
  std::string packed(std::ranges::count_if(number, IsAsciiDigit) / 2 + 1, '\0');
  if (point != number.rfind('.') || std::ranges::none_of(number, IsAsciiDigit) ||
      NumTextToBcd(number, std::as_writable_bytes(std::span(packed))) != NumResult::kDone) {
    Refuse(text, "is not a decimal number");
  }
  const size_t scale = point == std::string_view::npos ? 0 : number.size() - point - 1;
  return Value::Packed(packed, static_cast<int16_t>(scale));
}

Value ParseMoment(std::string_view text, uint8_t type, const Fidelity& fidelity) {
  const bool time_only = type == BPTIME || type == BPSECONDS;
  const std::optional<Moment> moment = time_only ? ParseTime(Trim(text)) : ParseDate(Trim(text));
  if (!moment) Refuse(text, time_only ? "is no time (hh:mm:ss)" : "is no date (YYYY-MM-DD)");
  if ((type == BPDATE || type == BPDAYS) && moment->milliseconds != 0) {
    Refuse(text, "has a time of day, but the column holds only dates");
  }
  const bool keeps_milliseconds = fidelity.keeps_milliseconds && type != BPSECONDS;
  if (moment->milliseconds % kMillisecondsPerSecond != 0 && !keeps_milliseconds) {
    Refuse(text, "has a fraction of a second, which the driver would round");
  }
  if (type == BPSECONDS) return Value::Seconds(moment->milliseconds / kMillisecondsPerSecond);
  return Value::Number(type, DateTimeOf(moment->day, moment->milliseconds, kMillisecondsPerDay));
}

// Plain digits wherever they are of a length that a person can read, so 100000 and not 1e+05.
template <typename Real>
std::string FormatReal(Real number) {
  const Real size = std::abs(number);
  const bool plain = size == 0 || (size >= Real{1e-6} && size < Real{1e16});
  std::array<char, 64> text;
  const auto format = plain ? std::chars_format::fixed : std::chars_format::scientific;
  return {text.data(), std::to_chars(text.data(), text.data() + text.size(), number, format).ptr};
}

std::string Hex(std::string_view bytes) {
  std::string text;
  for (const uint8_t byte : bytes) text += {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
  return text;
}

std::string FormatDecimal(const Value& value) {
  std::string digits = Hex(value.bytes);
  const bool negative = digits.ends_with(kNegativeNibble);
  if (!digits.empty()) digits.pop_back();

  const size_t scale = std::max<int16_t>(value.scale, 0);
  digits.erase(0, digits.find_first_not_of('0'));
  if (digits.size() <= scale) digits.insert(0, scale + 1 - digits.size(), '0');
  if (scale > 0) digits.insert(digits.size() - scale, ".");
  return negative ? '-' + digits : digits;
}

// Some drivers deliver large integers as bytes, which are then their digits.
std::string FormatBytes(const std::string& bytes) {
  const bool printable = std::ranges::all_of(bytes, [](char c) { return c >= ' ' && c <= '~'; });
  return printable ? bytes : "\\x" + Hex(bytes);
}

}  // namespace

std::string ParseText(std::string_view text, const Fidelity& fidelity) {
  for (std::string_view rest = text; const auto character = platform::TakeUtf8(rest);) {
    CheckCharacter(*character, fidelity);
  }
  std::optional<std::string> lmbcs = platform::Utf8ToLmbcs(text);
  if (!lmbcs) throw std::runtime_error("a text is not valid UTF-8");
  return std::move(*lmbcs);
}

Value ParseValue(std::string_view text, uint8_t type, const Fidelity& fidelity) {
  if (text.empty()) return Value::Null(type);
  if (ValueFamily(type) == FAMILY_TEXT) return Value::Text(ParseText(text, fidelity), type);
  if (ValueFamily(type) == FAMILY_DATE) return ParseMoment(text, type, fidelity);
  switch (type) {
    case BOOLEAN:
      return ParseBoolean(text);
    case DOUBLE:
      return Value::Double(ParseReal<double>(text));
    case FLOAT:
      return Value::Float(ParseReal<float>(text));
    case LONG_INTEGER:
      return Value::Long(ParseInteger<int32_t>(text));
    case SHORT_INTEGER:
      return Value::Short(ParseInteger<int16_t>(text));
    case USHORT_INTEGER:
      return Value::UShort(ParseInteger<uint16_t>(text));
    case PACKED_DECIMAL:
      return ParseDecimal(text);
    default:
      return Value::Text(std::string(text), type);
  }
}

std::string FormatText(std::string_view lmbcs) {
  std::optional<std::string> text = platform::LmbcsToUtf8(lmbcs);
  if (!text) Refuse(FormatMessage(lmbcs), "has a character that has no Unicode form");
  return std::move(*text);
}

std::string FormatMessage(std::string_view lmbcs) {
  std::string text;
  while (const auto code = platform::TakeLmbcs(lmbcs, platform::kGroupCp850)) {
    platform::AppendUtf8(text, platform::LmbcsToUnicode(*code).value_or(U'\uFFFD'));
  }
  return text;
}

std::string FormatValue(const Value& value) {
  if (value.is_null()) return "";
  if (ValueFamily(value.type) == FAMILY_TEXT) return FormatText(value.bytes);
  if (ValueFamily(value.type) == FAMILY_BYTES) return FormatBytes(value.bytes);
  switch (value.type) {
    case FLOAT:
      return FormatReal(static_cast<float>(value.number));
    case PACKED_DECIMAL:
      return FormatDecimal(value);
    case BPDATE:
    case BPDAYS:
      return FormatDate(MomentOf(value.number));
    case BPTIME:
      return FormatTime(MomentOf(value.number));
    case BPSECONDS:
      return FormatTime(MomentOf(value.number / kSecondsPerDay));
    case BPDATETIME:
      return FormatDate(MomentOf(value.number)) + 'T' + FormatTime(MomentOf(value.number));
    default:
      return FormatReal(value.number);
  }
}

}  // namespace qx::qxhost
