// Building capability bitmaps, and the names by which settings refer to capabilities.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

#include "quarrix/capabilities.h"

namespace qx {

// Some of the bits of one group.
struct CapabilityBits {
  constexpr CapabilityBits(int16_t of_group, uint32_t bits) : group(of_group), mask(bits) {}

  // An item stands for its own bit.
  constexpr CapabilityBits(Capability item)
      : group(static_cast<int16_t>(CapabilityGroup(item))), mask(CapabilityMask(item)) {}

  int16_t group;  // CAPABLE_*
  uint32_t mask;
};

// The bit of dword 0 that says a group is announced: the highest for group 1.
constexpr uint32_t GroupAnnouncedBit(int16_t group) {
  constexpr uint32_t kGroupOneBit = 0x80000000u;
  return kGroupOneBit >> (group - 1);
}

// Replaces the dword of a group. This and the next two keep dword 0 in step.
constexpr void SetCapabilityGroup(CapabilityBitmap& bitmap, int16_t group, uint32_t dword) {
  const uint32_t group_bit = GroupAnnouncedBit(group);
  bitmap.dwords[group] = dword;
  bitmap.dwords[0] = dword != 0 ? bitmap.dwords[0] | group_bit : bitmap.dwords[0] & ~group_bit;
}

constexpr void AddCapability(CapabilityBitmap& bitmap, CapabilityBits bits) {
  SetCapabilityGroup(bitmap, bits.group, bitmap.dwords[bits.group] | bits.mask);
}

constexpr void RemoveCapability(CapabilityBitmap& bitmap, CapabilityBits bits) {
  SetCapabilityGroup(bitmap, bits.group, bitmap.dwords[bits.group] & ~bits.mask);
}

// constexpr CapabilityBitmap kCapabilities = MakeCapabilities({DDL_TBL_CREATE, QUERY_WHERE});
constexpr CapabilityBitmap MakeCapabilities(std::initializer_list<CapabilityBits> items) {
  CapabilityBitmap bitmap = {};
  for (const CapabilityBits& bits : items) AddCapability(bitmap, bits);
  return bitmap;
}

struct CapabilityName {
  std::string_view name;
  CapabilityBits bits;
};

// The whole vocabulary: the groups, and then the items in the order of their bits.
std::span<const CapabilityName> CapabilityNames();

// What the name of a group or an item stands for. Case matters.
std::optional<CapabilityBits> FindCapability(std::string_view name);

}  // namespace qx
