// The engine's internal character set: its classes, and the way from and to code page 1252.
//
// The set is code page 1252 rearranged so that every capital lies 32 below its small letter.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "quarrix/spelling.h"

namespace qx::spell {

inline constexpr size_t kMaxWordLength = SP_MAX_WORD;

inline constexpr char kLongDash = '\x97';
inline constexpr char kCapitalOe = '\xD7';
inline constexpr char kSmallOe = '\xF7';
inline constexpr char kCapitalIj = '\xDD';
inline constexpr char kSmallIj = '\xFD';
inline constexpr char kSharpS = '\xDF';
inline constexpr char kCapitalAGrave = '\xC0';
inline constexpr int kCaseDistance = 'a' - 'A';

constexpr uint8_t Byte(char c) { return static_cast<uint8_t>(c); }

// The character at `index`, or 0 outside the text.
constexpr char CharAt(std::string_view text, size_t index) {
  return index < text.size() ? text[index] : '\0';
}

constexpr char LastChar(std::string_view text) { return CharAt(text, text.size() - 1); }

// What follows `index`, which may lie outside the text.
constexpr std::string_view TextFrom(std::string_view text, size_t index) {
  return index < text.size() ? text.substr(index) : std::string_view();
}

// For the few letters of a rule or a key, which take less time to compare than to call memcmp.
constexpr bool BeginsWith(std::string_view text, std::string_view beginning) {
  if (beginning.size() > text.size()) return false;
  for (size_t i = 0; i < beginning.size(); ++i) {
    if (text[i] != beginning[i]) return false;
  }
  return true;
}

constexpr bool Contains(std::string_view text, char c) {
  return text.find(c) != std::string_view::npos;
}

inline std::string Without(std::string_view text, char unwanted) {
  std::string rest(text);
  std::erase(rest, unwanted);
  return rest;
}

// The numbers of the bits in CharClassWords.
enum class CharClass : uint8_t {
  kTrimmable = 10,
  kFrontVowel = 11,
  kLetterI = 12,
  kQuoteOrBracket = 13,
  kCircumflex = 14,
  kGrave = 17,
  kDiaeresis = 18,
  kPlainVowel = 19,
  kControl = 20,
  kClosing = 21,
  kOpening = 22,
  kSentenceEnd = 23,
  kPunctuation = 24,
  kWhiteSpace = 25,
  kAcute = 26,
  kDigit = 27,
  kVowel = 28,
  kSmall = 29,
  kCapital = 30,
  kLetterH = 31,
};

extern const std::array<uint32_t, 256> CharClassWords;

inline bool Is(CharClass kind, char c) {
  return (CharClassWords[Byte(c)] >> static_cast<int>(kind) & 1) != 0;
}

inline bool IsVowel(char c) { return Is(CharClass::kVowel, c); }
inline bool IsSmall(char c) { return Is(CharClass::kSmall, c); }
inline bool IsCapital(char c) { return Is(CharClass::kCapital, c); }
inline bool IsLetter(char c) { return IsSmall(c) || IsCapital(c); }

// A vowel with a circumflex, grave, diaeresis or acute.
inline bool IsAccented(char c) {
  return Is(CharClass::kCircumflex, c) || Is(CharClass::kGrave, c) ||
         Is(CharClass::kDiaeresis, c) || Is(CharClass::kAcute, c);
}

inline bool IsAccentedCapital(char c) { return IsCapital(c) && IsAccented(c); }

inline char Lower(char c) { return IsCapital(c) ? static_cast<char>(c + kCaseDistance) : c; }

// The sharp s has no capital.
inline char Raise(char c) {
  return IsSmall(c) && c != kSharpS ? static_cast<char>(c - kCaseDistance) : c;
}

// The plain vowel of an accented one, in the same case; any other character as it is.
char WithoutAccent(char c);

// A plain vowel with one of the four accents; any other character as it is.
char WithAccent(CharClass accent, char c);

std::string SpLowerCopy(std::string_view text);

enum class MapDirection { kOutward, kInward };

// Between the caller's character set and the internal one. Each direction undoes the other.
std::string SpMapCharset(std::string_view text, MapDirection direction);

// The same into `out`, as far as it holds: the mapped text.
std::string_view SpMapCharset(std::string_view text, MapDirection direction, std::span<char> out);

// A suggestion as the caller gets it: ligatures become "oe" and "OE", and 64 bytes are kept.
std::string SpMapOut(std::string_view text);

}  // namespace qx::spell
