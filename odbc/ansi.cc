#include "odbc/ansi.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/lmbcs.h"

namespace qx::odbc {
namespace {

constexpr uint8_t kFirstHighByte = 0x80;
constexpr char kSubstitute = '?';

// The LMBCS code of each ANSI code from 0x80: the group in the high byte. The unassigned ones share
// 0x013D.
// clang-format off
constexpr std::array<uint16_t, 128> OdbAnsiLmbcsTable = {
    0x013D, 0x013D, 0x0137, 0x019F, 0x0136, 0x0128, 0x0170, 0x0171,
    0x016D, 0x027A, 0x06E6, 0x012E, 0x0140, 0x013D, 0x013D, 0x013D,
    0x013D, 0x012B, 0x012C, 0x0126, 0x0138, 0x0107, 0x0129, 0x012A,
    0x016C, 0x0176, 0x06E7, 0x012F, 0x0141, 0x013D, 0x013D, 0x0142,
    0x01FF, 0x01AD, 0x01BD, 0x019C, 0x01CF, 0x01BE, 0x01DD, 0x01F5,
    0x01F9, 0x01B8, 0x01A6, 0x01AE, 0x01AA, 0x01F0, 0x01A9, 0x01EE,
    0x01F8, 0x01F1, 0x01FD, 0x01FC, 0x01EF, 0x01E6, 0x01F4, 0x01FA,
    0x01F7, 0x01FB, 0x01A7, 0x01AF, 0x01AC, 0x01AB, 0x01F3, 0x01A8,
    0x01B7, 0x01B5, 0x01B6, 0x01C7, 0x018E, 0x018F, 0x0192, 0x0180,
    0x01D4, 0x0190, 0x01D2, 0x01D3, 0x01DE, 0x01D6, 0x01D7, 0x01D8,
    0x01D1, 0x01A5, 0x01E3, 0x01E0, 0x01E2, 0x01E5, 0x0199, 0x019E,
    0x019D, 0x01EB, 0x01E9, 0x01EA, 0x019A, 0x01ED, 0x01E8, 0x01E1,
    0x0185, 0x01A0, 0x0183, 0x01C6, 0x0184, 0x0186, 0x0191, 0x0187,
    0x018A, 0x0182, 0x0188, 0x0189, 0x018D, 0x01A1, 0x018C, 0x018B,
    0x01D0, 0x01A4, 0x0195, 0x01A2, 0x0193, 0x01E4, 0x0194, 0x01F6,
    0x019B, 0x0197, 0x01A3, 0x0196, 0x0181, 0x01EC, 0x01E7, 0x0198,
};
// clang-format on

// A control in the group of controls is its code plus this.
constexpr uint8_t kControlOffset = 0x20;

constexpr bool IsLineControl(char c) { return c == '\t' || c == '\n' || c == '\r'; }

constexpr uint16_t CodeOf(uint8_t group, uint8_t byte) { return group << 8 | byte; }

// The one or two bytes that spell each ANSI code in LMBCS.
constexpr std::array<uint16_t, 256> kSpellings = [] {
  std::array<uint16_t, 256> spellings = {};
  for (uint8_t c = 1; c < kFirstHighByte; ++c) {
    spellings[c] = c < ' ' ? CodeOf(platform::kGroupCp850, c) : c;
  }
  for (size_t i = 0; i < OdbAnsiLmbcsTable.size(); ++i) {
    const uint16_t code = OdbAnsiLmbcsTable[i];
    const auto byte = static_cast<uint8_t>(code);
    const bool group_implied = code >> 8 == platform::kGroupCp850 && byte >= kFirstHighByte;
    spellings[kFirstHighByte + i] = group_implied ? byte : code;
  }
  return spellings;
}();

// The table comes before the controls of group 1: its 01 07 is the bullet that a source's own
// bullet reaches the host as, so that text given back finds that bullet and writes it again.
char AnsiOf(uint8_t group, uint8_t byte) {
  const auto* found = std::ranges::find(OdbAnsiLmbcsTable, CodeOf(group, byte));
  if (found != OdbAnsiLmbcsTable.end()) {
    return static_cast<char>(kFirstHighByte + (found - OdbAnsiLmbcsTable.begin()));
  }
  if (group == platform::kGroupCp850 && byte < ' ') return static_cast<char>(byte);
  // The system writes a tab and a line break in the group of controls, and they must come back from
  // the source as they went. The group's other controls have no place in the table.
  const auto control = static_cast<char>(byte - kControlOffset);
  if (group == platform::kGroupControls && IsLineControl(control)) return control;
  return kSubstitute;
}

// Removes the first character of `lmbcs`. Nothing when only a group byte is left.
std::optional<char> TakeCharacter(std::string_view& lmbcs) {
  const auto first = static_cast<uint8_t>(lmbcs.front());
  lmbcs.remove_prefix(1);
  if (first >= kFirstHighByte) return AnsiOf(platform::kGroupCp850, first);
  // A host may also write a tab or a line break as its bare byte.
  if (first >= ' ' || IsLineControl(static_cast<char>(first))) return first;
  if (lmbcs.empty()) return std::nullopt;

  const auto second = static_cast<uint8_t>(lmbcs.front());
  const size_t trailing_bytes = first >= platform::kGroupCp932 ? 2 : 1;
  lmbcs.remove_prefix(std::min(trailing_bytes, lmbcs.size()));
  return AnsiOf(first, second);
}

}  // namespace

size_t OdbAnsiToLmbcs(std::string_view ansi, std::span<char> lmbcs) {
  char* out = lmbcs.data();
  const char* const last = &lmbcs.back();
  for (const char c : ansi) {
    const uint16_t spelling = kSpellings[static_cast<uint8_t>(c)];
    const bool has_group = spelling > 0xFF;
    if (c == '\0' || last - out < (has_group ? 2 : 1)) break;
    if (has_group) *out++ = static_cast<char>(spelling >> 8);
    *out++ = static_cast<char>(spelling);
  }
  *out = '\0';
  return out - lmbcs.data();
}

std::optional<size_t> OdbLmbcsToAnsi(std::string_view lmbcs, std::span<char> ansi) {
  size_t length = 0;
  while (!lmbcs.empty()) {
    const std::optional<char> character = TakeCharacter(lmbcs);
    if (!character) break;
    if (length == ansi.size()) return std::nullopt;
    ansi[length++] = *character;
  }
  return length;
}

std::string OdbToLmbcs(std::string_view ansi) {
  std::string lmbcs(LmbcsSizeFor(ansi.size()), '\0');
  lmbcs.resize(OdbAnsiToLmbcs(ansi, lmbcs));
  return lmbcs;
}

std::string OdbToAnsi(std::string_view lmbcs) {
  std::string ansi(lmbcs.size(), '\0');
  ansi.resize(OdbLmbcsToAnsi(lmbcs, ansi).value_or(0));
  return ansi;
}

std::string OdbToAnsi(std::string_view lmbcs, size_t size) {
  std::string ansi(size - 1, '\0');
  ansi.resize(OdbLmbcsToAnsi(lmbcs, ansi).value_or(0));
  return ansi;
}

}  // namespace qx::odbc
