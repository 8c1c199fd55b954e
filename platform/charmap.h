// The native character sets, each mapped to and from Unicode and LMBCS.
//
// No map has a best fit: a character that the target lacks gives nothing. A lookup is a binary
// search, so code that converts in bulk should fill flat tables from a map once.

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/lmbcs.h"

namespace qx::platform {

// One row of a generated table, which is sorted by key.
struct CodePair {
  uint32_t key;
  uint32_t value;
};

enum class Charset {
  kCp437,
  kCp850,
  kCp851,
  kCp852,
  kCp860,
  kCp863,
  kCp865,
  kCp932,
  kCp1252,  // ANSI
  kIso8859_1,
  kDecMcs,
  kMacScript0,
};

// A native code is one byte, or in CP 932 also a lead byte << 8 | a trail byte. Below 0x80 every
// set is ASCII.
class CharMap {
 public:
  static const CharMap& Of(Charset charset);
  // Null when no map has that number.
  static const CharMap* ForCodePage(int code_page);

  Charset charset() const { return charset_; }
  // 0 for the sets that have no number.
  int code_page() const { return code_page_; }
  bool IsLeadByte(uint8_t byte) const {
    return charset_ == Charset::kCp932 && IsCp932LeadByte(byte);
  }

  std::optional<char32_t> ToUnicode(uint16_t native) const;
  std::optional<uint16_t> FromUnicode(char32_t character) const;

  // Gives the character's preferred code, except that CP 932 always keeps its own group.
  std::optional<LmbcsCode> ToLmbcs(uint16_t native) const;
  // Accepts any of the character's codes.
  std::optional<uint16_t> FromLmbcs(LmbcsCode code) const;

  // Removes the first character from `text` and returns its code. Gives nothing, and leaves `text`
  // as it is, when `text` is empty or ends after a lead byte.
  std::optional<uint16_t> Take(std::string_view& text) const;
  static void Append(std::string& text, uint16_t native);

  // Whole texts. Nothing when the text is malformed or holds a character that the target lacks.
  std::optional<std::string> ToUtf8(std::string_view text) const;
  std::optional<std::string> FromUtf8(std::string_view text) const;

 private:
  constexpr CharMap(Charset charset, int code_page, std::span<const CodePair> to_unicode,
                    std::span<const CodePair> from_unicode);
  static std::span<const CharMap> All();

  Charset charset_;
  int code_page_;
  std::span<const CodePair> to_unicode_;
  std::span<const CodePair> from_unicode_;
};

// Code page 1252 as hosts write it since the euro: the map of Charset::kCp1252, which leaves 0x80
// unassigned as the code page first did, with the euro sign there.
std::optional<std::string> Cp1252WithEuroToUtf8(std::string_view text);
std::optional<std::string> Cp1252WithEuroFromUtf8(std::string_view text);
// The same into `result`, whose room is kept from one text to the next; false, and `result` left in
// no particular state, where the other gives nothing.
bool Cp1252WithEuroFromUtf8(std::string_view text, std::string& result);

}  // namespace qx::platform
