/*
 * Splits, checks, recases and compares names. Plain ASCII names take a short path, and others go
 * character by character through ChangeCase, which heeds both Unicode's case pairs and the system
 * code page.
 */
#include "platform/internal/names.h"

#include <algorithm>
#include <clocale>
#include <cwctype>

#include "platform/ascii.h"
#include "platform/code_page.h"
#include "platform/internal/configuration.h"
#include "platform/utf8.h"

namespace qx::platform::internal {
namespace {

using CaseMapping = wint_t (*)(wint_t, locale_t);

// Unicode's case pairs, whatever locale the host has set.
locale_t UnicodeLocale() {
  static const locale_t kLocale = [] {
    const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return unicode != nullptr ? unicode : newlocale(LC_CTYPE_MASK, "C", nullptr);
  }();
  return kLocale;
}

bool IsPlainAscii(std::string_view text) { return std::ranges::all_of(text, IsAscii); }

std::string ChangeCase(std::string_view name, CaseMapping there, CaseMapping back) {
  std::string changed;
  while (const std::optional<char32_t> character = TakeUtf8(name)) {
    const char32_t counterpart = there(*character, UnicodeLocale());
    // One-way mappings would let distinct letters, such as the dotless i and "i", match.
    const bool is_pair = back(counterpart, UnicodeLocale()) == *character;
    const bool can_spell = SystemCharMap().FromUnicode(counterpart).has_value();
    // The dotless i, U+0131, has the capital U+0049, whose small letter is U+0069. That is not
    // where it began, so it is kept.
    AppendUtf8(changed, is_pair && can_spell ? counterpart : *character);
  }
  return changed.append(name);  // What is not UTF-8 stays as it is.
}

bool IsReserved(char c) {
  constexpr std::string_view kReserved = "<>:\"|*?\\/";
  // Without the cast, bytes from 0x80 up would be negative where char is signed, and every name
  // with a non-ASCII letter would be refused.
  return static_cast<unsigned char>(c) < ' ' || kReserved.find(c) != std::string_view::npos;
}

}  // namespace

std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> pieces;
  size_t start = text.find_first_not_of(separators);
  while (start != std::string_view::npos) {
    const size_t end = text.find_first_of(separators, start);
    // For the last piece `end` may be npos; substr then clips the length, and the next search
    // finds nothing. "a;;b" split at ";" gives "a" and "b".
    pieces.push_back(text.substr(start, end - start));
    start = text.find_first_not_of(separators, end);
  }
  return pieces;
}

bool IsValidName(std::string_view name) {
  // The rule about the last point also refuses "." and "..".
  return !name.empty() && !name.ends_with('.') && std::ranges::none_of(name, IsReserved);
}

std::optional<std::string> SpellName(std::string_view name) {
  return IsValidName(name) ? Utf8ToOem(name) : std::nullopt;
}

std::string UpperCaseName(std::string_view name) {
  return IsPlainAscii(name) ? AsciiUpper(name) : ChangeCase(name, towupper_l, towlower_l);
}

std::string LowerCaseName(std::string_view name) {
  return IsPlainAscii(name) ? AsciiLower(name) : ChangeCase(name, towlower_l, towupper_l);
}

bool NamesMatch(std::string_view a, std::string_view b) {
  // One ASCII name is enough, because ChangeCase turns no other letter into an ASCII one: the way
  // back would not lead to it.
  if (IsPlainAscii(a) || IsPlainAscii(b)) return EqualsIgnoringCase(a, b);
  return UpperCaseName(a) == UpperCaseName(b);
}

}  // namespace qx::platform::internal
