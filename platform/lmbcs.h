// LMBCS characters: their codes, their bytes in a text, and the Unicode characters they stand for.
//
// A byte from 0x20 to 0x7F is ASCII. A lower byte is a group byte, which puts the following byte
// (or two, in a double-byte group) into that group. A byte from 0x80 with no group byte belongs to
// the text's optimization group. docs/character-sets.md lists the groups.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx::platform {

inline constexpr uint8_t kGroupAscii = 0x00;  // Not a group byte: the character is a plain byte.
inline constexpr uint8_t kGroupCp850 = 0x01;
inline constexpr uint8_t kGroupCp851 = 0x02;
inline constexpr uint8_t kGroupCp852 = 0x06;
inline constexpr uint8_t kGroupOwn = 0x0E;
inline constexpr uint8_t kGroupControls = 0x0F;
inline constexpr uint8_t kGroupCp932 = 0x10;  // The first double-byte group.
inline constexpr uint8_t kLastDoubleByteGroup = 0x17;

// A group byte, a lead byte and a trail byte.
inline constexpr size_t kLongestLmbcsCharacter = 3;

constexpr bool IsDoubleByteGroup(uint8_t group) {
  return group >= kGroupCp932 && group <= kLastDoubleByteGroup;
}

constexpr bool IsCp932LeadByte(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// One character, however a text happens to spell it.
struct LmbcsCode {
  uint8_t group = kGroupAscii;
  uint16_t value = 0;  // One byte, or the lead byte << 8 | the trail byte.

  bool operator==(const LmbcsCode&) const = default;
};

// The character's preferred code, or nothing when no group holds it.
std::optional<LmbcsCode> LmbcsFromUnicode(char32_t character);

// Nothing for a code that stands for no character. A control is also accepted as its bare value in
// group 1, which is how ODBCDRV writes it, except for 01 07, the bullet.
std::optional<char32_t> LmbcsToUnicode(LmbcsCode code);

// Removes the first character from `text` and returns its code. Gives nothing, and leaves `text` as
// it is, when `text` is empty or ends inside the character. A bare NUL, TAB, LF or CR is itself.
std::optional<LmbcsCode> TakeLmbcs(std::string_view& text, uint8_t optimization_group);

// Appends the shortest spelling of `code`: at most three bytes.
void AppendLmbcs(std::string& text, LmbcsCode code, uint8_t optimization_group);

// Whole texts. Nothing when the text is malformed or holds a character that the target lacks.
std::optional<std::string> LmbcsToUtf8(std::string_view text, uint8_t group = kGroupCp850);
std::optional<std::string> Utf8ToLmbcs(std::string_view text, uint8_t group = kGroupCp850);

}  // namespace qx::platform
