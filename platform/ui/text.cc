/*
 * Converts text one character at a time, through a CharMap between native codes and Unicode and
 * through the UTF-8 functions on the screen's side.
 */
#include "platform/ui/text.h"

#include <cstdint>
#include <optional>

#include "platform/charmap.h"
#include "platform/code_page.h"
#include "platform/utf8.h"

namespace qx::ui {
namespace {

using platform::CharMap;

constexpr char kUnknown = '?';

const CharMap& SystemMap() { return *CharMap::ForCodePage(platform::SystemCodePage()); }

std::string ToScreen(const CharMap& map, std::string_view text) {
  std::string utf8;
  while (const std::optional<uint16_t> native = map.Take(text)) {
    platform::AppendUtf8(utf8, map.ToUnicode(*native).value_or(kUnknown));
  }
  return utf8;
}

}  // namespace

std::string AnsiToScreen(std::string_view ansi) {
  return ToScreen(CharMap::Of(platform::Charset::kCp1252), ansi);
}

std::string OemToScreen(std::string_view oem) { return ToScreen(SystemMap(), oem); }

std::string ScreenToOem(std::string_view utf8) {
  std::string oem;
  // Ends at the end of the text or at the first malformed sequence, whichever comes first.
  while (const std::optional<char32_t> character = platform::TakeUtf8(utf8)) {
    // "?" stands in per character, so one missing character of three UTF-8 bytes still becomes a
    // single "?".
    CharMap::Append(oem, SystemMap().FromUnicode(*character).value_or(kUnknown));
  }
  return oem;
}

}  // namespace qx::ui
