// The table of elided prefixes and clitic suffixes, for the engine and the compiler alike.

#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/bytes.h"
#include "spell/probe.h"
#include "spell/word_hash.h"

namespace qx::spell {

inline constexpr size_t kMaxPrefixLength = sizeof(IcBuffer::prefix) - 1;
inline constexpr size_t kMaxSuffixLength = sizeof(IcBuffer::suffix) - 1;

// Two big-endian words. An affix is known by its hash alone.
struct AffixEntry {
  static constexpr size_t kSize = 4;
  static constexpr size_t kInfoOffset = 0;
  static constexpr size_t kTaggedKeyOffset = 2;
  static constexpr uint16_t kPrefixBit = 0x8000;

  uint16_t info = 0;  // The classes of the stems that take it, and a suffix's rule bits.
  uint16_t tagged_key = 0;

  static AffixEntry At(ByteView table, size_t slot) {
    return {ReadBe<uint16_t>(table, slot * kSize + kInfoOffset),
            ReadBe<uint16_t>(table, slot * kSize + kTaggedKeyOffset)};
  }

  bool empty() const { return info == 0 && tagged_key == 0; }
  bool is_prefix() const { return (tagged_key & kPrefixBit) != 0; }
  uint16_t key() const { return tagged_key & ~kPrefixBit; }
};

inline bool IsAffixTable(ByteView table) {
  return table.empty() || (table.size() % AffixEntry::kSize == 0 &&
                           std::has_single_bit(table.size() / AffixEntry::kSize));
}

// The slot that holds `text`, or else the empty one where it belongs. `table` is not empty.
inline std::optional<size_t> AffixSlot(ByteView table, std::string_view text) {
  constexpr size_t kMaxProbes = 8;
  constexpr size_t kStrideMask = 7;
  const WordHash hash = SpWordHash(text);
  for (Probe probe(hash.mixed, hash.remainder & kStrideMask, table.size() / AffixEntry::kSize);
       probe.count() < kMaxProbes; probe.Next()) {
    const AffixEntry entry = AffixEntry::At(table, probe.slot());
    if (entry.empty() || entry.key() == hash.remainder) return probe.slot();
  }
  return std::nullopt;
}

inline std::optional<AffixEntry> SpAffixLookup(ByteView table, std::string_view text) {
  const std::optional<size_t> slot = AffixSlot(table, text);
  if (!slot || AffixEntry::At(table, *slot).empty()) return std::nullopt;
  return AffixEntry::At(table, *slot);
}

}  // namespace qx::spell
