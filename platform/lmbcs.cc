/*
 * Converts between UTF-8 text and LMBCS text by way of one LmbcsCode per character. Decoding runs
 * TakeLmbcs, LmbcsToUnicode and AppendUtf8; encoding runs TakeUtf8, LmbcsFromUnicode and
 * AppendLmbcs. The whole-text functions repeat this until the input is used up and give nothing at
 * the first character that fails. The optimization group is not written into the text, so a text
 * must be read with the group it was written with.
 */
#include "platform/lmbcs.h"

#include "platform/code_pairs.h"
#include "platform/utf8.h"

namespace qx::platform {
namespace {

constexpr uint8_t kFirstPrintable = 0x20;
constexpr uint8_t kUpperHalf = 0x80;
constexpr int kGroupShift = 16;

// NUL counts as plain, but TAB, LF and CR do not: they go through the table when encoding, while
// TakeLmbcs also accepts them bare.
constexpr bool IsPlainByte(char32_t c) {
  return c == 0 || (c >= kFirstPrintable && c < kUpperHalf);
}
constexpr bool IsBareControl(uint8_t byte) { return byte == '\t' || byte == '\n' || byte == '\r'; }

// Takes `size` bytes, of which the last `value_size` are the value.
std::optional<LmbcsCode> Take(std::string_view& text, uint8_t group, size_t size,
                              size_t value_size) {
  if (text.size() < size) return std::nullopt;
  LmbcsCode code{group, 0};
  // Skips the group byte and any marker. For 10 83 41 with a `value_size` of 2, the value grows
  // from 0x83 to 0x8341.
  for (const uint8_t byte : text.substr(size - value_size, value_size)) {
    code.value = static_cast<uint16_t>(code.value << 8 | byte);
  }
  text.remove_prefix(size);
  return code;
}

}  // namespace

std::optional<LmbcsCode> LmbcsFromUnicode(char32_t character) {
  if (IsPlainByte(character)) return LmbcsCode{kGroupAscii, static_cast<uint16_t>(character)};
  const std::optional<uint32_t> code = FindCode(kLmbcsFromUnicode, character);
  if (!code) return std::nullopt;
  // A table entry packs the group above the value: 0x108341 is group 0x10, and the narrowing cast
  // leaves 0x8341.
  return LmbcsCode{static_cast<uint8_t>(*code >> kGroupShift), static_cast<uint16_t>(*code)};
}

std::optional<char32_t> LmbcsToUnicode(LmbcsCode code) {
  if (code.group == kGroupAscii && code.value < kUpperHalf) return code.value;
  // The table is asked before the bare controls below, so that a code it maps, such as 01 07,
  // keeps its own character.
  if (const auto character = FindCode(kLmbcsToUnicode, code.group << kGroupShift | code.value)) {
    return *character;
  }
  if (code.group == kGroupCp850 && code.value > 0 && code.value < kFirstPrintable) {
    return code.value;
  }
  return std::nullopt;
}

std::optional<LmbcsCode> TakeLmbcs(std::string_view& text, uint8_t optimization_group) {
  if (text.empty()) return std::nullopt;
  const auto first = static_cast<uint8_t>(text.front());
  if (IsPlainByte(first) || IsBareControl(first)) return Take(text, kGroupAscii, 1, 1);
  if (first >= kUpperHalf) {
    const size_t size = IsDoubleByteGroup(optimization_group) && IsCp932LeadByte(first) ? 2 : 1;
    return Take(text, optimization_group, size, size);
  }
  // TAB, LF and CR were taken above, so they never act as group bytes here.
  if (!IsDoubleByteGroup(first)) return Take(text, first, 2, 1);

  // A single-byte character of a double-byte group repeats the group byte as a marker.
  const bool has_marker = text.size() > 1 && static_cast<uint8_t>(text[1]) < kFirstPrintable;
  // Both forms are three bytes long: 10 83 41 gives 0x8341, while 10 10 B1 gives 0xB1.
  return Take(text, first, kLongestLmbcsCharacter, has_marker ? 1 : 2);
}

void AppendLmbcs(std::string& text, LmbcsCode code, uint8_t optimization_group) {
  const bool has_lead_byte = code.value > 0xFF;
  // A value below 0x80 needs its group byte even in the optimization group, as it would otherwise
  // read back as ASCII or as a group byte.
  const bool is_implied = code.group == optimization_group && code.value >= kUpperHalf;
  if (code.group != kGroupAscii && !is_implied) {
    const bool needs_marker = IsDoubleByteGroup(code.group) && !has_lead_byte;
    text.append(needs_marker ? 2 : 1, static_cast<char>(code.group));
  }
  if (has_lead_byte) text.push_back(static_cast<char>(code.value >> 8));
  text.push_back(static_cast<char>(code.value));
}

std::optional<std::string> LmbcsToUtf8(std::string_view text, uint8_t group) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    const std::optional<LmbcsCode> code = TakeLmbcs(text, group);
    const std::optional<char32_t> character = code ? LmbcsToUnicode(*code) : std::nullopt;
    // A character that is cut off stays in `text`, so carrying on after a failure would loop
    // forever.
    if (!character) return std::nullopt;
    AppendUtf8(result, *character);
  }
  return result;
}

std::optional<std::string> Utf8ToLmbcs(std::string_view text, uint8_t group) {
  std::string result;
  result.reserve(text.size());
  while (!text.empty()) {
    const std::optional<char32_t> character = TakeUtf8(text);
    const std::optional<LmbcsCode> code = character ? LmbcsFromUnicode(*character) : std::nullopt;
    if (!code) return std::nullopt;
    AppendLmbcs(result, *code, group);
  }
  return result;
}

}  // namespace qx::platform
