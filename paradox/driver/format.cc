/*
 * Builds a text from a printf-like format and a list of typed arguments. PdxFormatText copies
 * plain characters, and at a percent sign lets TakeConversion read the conversion and Print set
 * the next argument. All of them work on one view of the format, which each shortens from the
 * front by what it has read. Numbers are printed by the number library, for which the conversion
 * is rewritten as a format of that library.
 */
#include "paradox/driver/format.h"

#include <algorithm>
#include <optional>

#include "platform/ascii.h"
#include "support/numbers/number_text.h"

namespace qx::paradox {
namespace {

constexpr int kDefaultPrecision = 6;
constexpr int kLongestText = 1000;
constexpr std::string_view kMissingText = "\"\"";
constexpr std::string_view kAmpleWidth = "200";

struct Conversion {
  std::optional<int> precision;
  std::optional<int> width;
  bool fills_with_zeros = false;
  bool is_long = false;
  char letter = '\0';
};

bool Take(std::string_view& format, char wanted) {
  if (!format.starts_with(wanted)) return false;
  format.remove_prefix(1);
  return true;
}

std::optional<int> PdxParseWidth(std::string_view& format) {
  std::optional<int> value;
  for (; !format.empty() && IsAsciiDigit(format.front()); format.remove_prefix(1)) {
    // Capped at each digit, so that no run of digits can overflow: 99999 goes through 9, 99 and
    // 999, and then stays at 1000.
    value = std::min(value.value_or(0) * 10 + (format.front() - '0'), kLongestText);
  }
  return value;
}

// Takes what follows a percent sign.
Conversion TakeConversion(std::string_view& format) {
  // The zero is only looked at here and is read again as a digit of the width, so "05d" gives
  // zeros and a width of 5.
  Conversion conversion = {.fills_with_zeros = format.starts_with('0')};
  conversion.width = PdxParseWidth(format);
  if (Take(format, '.')) conversion.precision = PdxParseWidth(format).value_or(kDefaultPrecision);
  conversion.is_long = Take(format, 'l');
  if (!format.empty()) {
    conversion.letter = format.front();
    format.remove_prefix(1);
  }
  return conversion;
}

std::string PrintInteger(const Conversion& conversion, int32_t value) {
  std::string form(kAmpleWidth);
  if (conversion.width) {
    // "%05d" becomes "<5S" and "%5d" becomes ">5S". Without a width, "%ld" becomes "200L".
    form = (conversion.fills_with_zeros ? "<" : ">") + std::to_string(*conversion.width);
  }
  if (conversion.is_long) {
    form += 'L';
  } else {
    form += conversion.letter == 'u' ? 'U' : 'S';
  }
  return NumIntegerToText(value, NumParseIntegerFormat(form)).c_str();
}

std::string PrintDouble(const Conversion& conversion, double value) {
  const int precision = conversion.precision.value_or(kDefaultPrecision);
  const std::string form =
      std::string(kAmpleWidth) + '.' + std::to_string(precision) + conversion.letter;
  return NumDoubleToText(value, NumParseFloatFormat(form)).c_str();
}

std::string Print(const Conversion& conversion, const FormatArgument& argument) {
  const auto letter_is = [&](std::string_view letters) {
    return letters.find(conversion.letter) != std::string_view::npos;
  };
  if (const auto* integer = std::get_if<int32_t>(&argument)) {
    return letter_is("dxu") ? PrintInteger(conversion, *integer) : "";
  }
  if (const auto* real = std::get_if<double>(&argument)) {
    return letter_is("fe") ? PrintDouble(conversion, *real) : "";
  }
  if (!letter_is("s")) return "";
  const auto* text = std::get_if<std::string_view>(&argument);
  if (text == nullptr) return std::string(kMissingText);
  return std::string(text->substr(0, conversion.precision.value_or(kLongestText)));
}

}  // namespace

std::string PdxFormatText(size_t capacity, std::string_view format,
                          std::initializer_list<FormatArgument> arguments) {
  std::string text;
  const FormatArgument* next = arguments.begin();
  while (!format.empty()) {
    const char character = format.front();
    format.remove_prefix(1);
    if (character != '%' || Take(format, '%')) {
      text += character;
      continue;
    }
    const Conversion conversion = TakeConversion(format);
    // An argument is used up even if its conversion prints nothing, so the later ones keep their
    // places: "%q %d" with 1 and 2 gives a blank and 2.
    if (next != arguments.end()) text += Print(conversion, *next++);
  }
  text.resize(std::min(text.size(), capacity));
  return text;
}

}  // namespace qx::paradox
