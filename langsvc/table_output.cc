#include "langsvc/table_output.h"

#include "langsvc/encoding.h"

namespace qx::langsvc {
namespace {

constexpr uint32_t kCodeBits = 32;

size_t ExplicitSize(uint8_t first) {
  if (!IsGroupByte(first)) return 1;
  return IsDoubleByteGroup(first) ? 3 : 2;
}

// An entry spells its characters with their group bytes, and may pad them with zeros.
ShortText WriteCharacters(std::string_view entry, size_t count, OptimizationGroup target_group) {
  ShortText result;
  for (; count > 0; --count) {
    const size_t start = entry.find_first_not_of('\0');
    if (start == std::string_view::npos) break;
    const std::string_view character = entry.substr(start, ExplicitSize(entry[start]));
    result.Append(WithGroupImplied(character, target_group));
    entry.remove_prefix(start + character.size());
  }
  return result;
}

std::optional<uint32_t> Apply(Operation operation, uint32_t code, uint32_t operand) {
  const auto second_last_byte = static_cast<uint8_t>(code >> 8);
  switch (operation) {
    case Operation::kBytesToKey:
      return (code & (second_last_byte < kFirstAscii ? 0xFF : 0xFFFF)) << 16;
    case Operation::kAdd:
      return code + operand;
    case Operation::kSubtract:
      return code - operand;
    case Operation::kMultiply:
      return code * operand;
    case Operation::kDivide:
      return operand != 0 ? std::optional(code / operand) : std::nullopt;
    case Operation::kShiftLeft:
      return operand < kCodeBits ? std::optional(code << operand) : std::nullopt;
    case Operation::kShiftRight:
      return operand < kCodeBits ? std::optional(code >> operand) : std::nullopt;
    case Operation::kAnd:
      return code & operand;
    case Operation::kOr:
      return code | operand;
    case Operation::kAddGroup:  // A single byte gets the group twice, the second as its marker.
      return code | operand << 24 | (second_last_byte == 0 ? operand << 16 : 0);
    case Operation::kRemoveGroup:
      return code & (second_last_byte <= kFirstAscii ? 0xFF : 0xFFFF);
    default:
      return code;
  }
}

}  // namespace

std::string_view WithGroupImplied(std::string_view character, OptimizationGroup group) {
  if (!IsGroupByte(group) || character.size() != ExplicitSize(group) ||
      static_cast<uint8_t>(character[0]) != group) {
    return character;
  }
  const bool has_marker = IsDoubleByteGroup(group) && IsGroupByte(character[1]);
  const std::string_view bare = character.substr(has_marker ? 2 : 1);
  return IsHighByte(bare.front()) ? bare : character;
}

ShortText ClsWriteOutput(const char* entry, size_t entry_size, Format format,
                         OptimizationGroup target_group) {
  switch (format) {
    case kFormatOneCharacter:
    case kFormatTwoCharacters:
    case kFormatThreeCharacters:
      return WriteCharacters({entry, entry_size}, format - kFormatOneCharacter + 1, target_group);
    case kFormatAsEntry:
      return ShortText({entry, entry_size});
    default:
      return ShortText({entry, SizeOf(format)});
  }
}

std::optional<ShortText> Calculate(TableSection section, uint32_t code, Format format,
                                   OptimizationGroup target_group) {
  const std::optional<uint32_t> value = Apply(section.operation(), code, section.operand());
  if (!value) return std::nullopt;

  std::array<char, ShortText::kCapacity> entry{};
  if (format == kFormatUint16 || format == kFormatUint32) {
    WriteLe<uint32_t>(std::as_writable_bytes(std::span(entry)), 0, *value);
    return ShortText({entry.data(), SizeOf(format)});
  }

  // Every other format takes the value as a text: its nonzero bytes, the highest first.
  size_t size = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (const auto byte = static_cast<char>(*value >> shift)) entry[size++] = byte;
  }
  if (section.operation() == Operation::kRemoveGroup) return ShortText({entry.data(), size});
  return ClsWriteOutput(entry.data(), section.entry_size(), format, target_group);
}

}  // namespace qx::langsvc
