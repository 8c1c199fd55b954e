/*
 * Converts between the system code page, ANSI and UTF-8 by picking the two maps or the one map to
 * use. The ANSI and OEM pair goes character by character and puts "?" for what fails, while the
 * UTF-8 pair passes on the map's all-or-nothing result.
 */
#include "platform/code_page.h"

#include "platform/charmap.h"
#include "platform/internal/configuration.h"

namespace qx::platform {
namespace {

using internal::SystemCharMap;

constexpr char kSubstitute = '?';

std::string Convert(std::string_view text, const CharMap& from, const CharMap& to) {
  std::string converted;
  // Take gives nothing both at the end and at a lone lead byte, but leaves the latter in `text`,
  // where the test after the loop finds it.
  while (const std::optional<uint16_t> code = from.Take(text)) {
    const std::optional<char32_t> character = from.ToUnicode(*code);
    const std::optional<uint16_t> target = character ? to.FromUnicode(*character) : std::nullopt;
    CharMap::Append(converted, target.value_or(kSubstitute));
  }
  if (!text.empty()) converted += kSubstitute;  // Half of a double-byte character.
  return converted;
}

}  // namespace

int SystemCodePage() { return SystemCharMap().code_page(); }

std::string AnsiToOem(std::string_view ansi) {
  return Convert(ansi, CharMap::Of(Charset::kCp1252), SystemCharMap());
}

std::string OemToAnsi(std::string_view oem) {
  return Convert(oem, SystemCharMap(), CharMap::Of(Charset::kCp1252));
}

std::optional<std::string> OemToUtf8(std::string_view oem) { return SystemCharMap().ToUtf8(oem); }

std::optional<std::string> Utf8ToOem(std::string_view utf8) {
  return SystemCharMap().FromUtf8(utf8);
}

}  // namespace qx::platform
