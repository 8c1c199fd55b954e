// The words that have been found lately. A word is known by its hash, its length and its last
// letter; the text is not kept.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "spell/capitals.h"
#include "spell/flags.h"
#include "spell/word_hash.h"

namespace qx::spell {

struct CachedEntry {
  CaseClass lowest_case = CaseClass::kLower;
  Flags<EntryFlag> flags;
  Flags<EnglishBit> english;
};

class WordCache {
 public:
  // `word` must not be empty. Null when it is not here.
  const CachedEntry* Find(std::string_view word, WordHash hash) const {
    const Slot& slot = slots_[hash.mixed % kSlots];
    return slot.fingerprint == FingerprintOf(word, hash) ? &slot.entry : nullptr;
  }

  void Insert(std::string_view word, WordHash hash, CachedEntry entry) {
    slots_[hash.mixed % kSlots] = {FingerprintOf(word, hash), entry};
  }

 private:
  static constexpr size_t kSlots = 1024;
  static constexpr size_t kLengthMask = 0x1F;

  struct Fingerprint {
    uint16_t remainder = 0;
    uint8_t length = 0;
    char last_letter = '\0';

    bool operator==(const Fingerprint&) const = default;
  };

  struct Slot {
    Fingerprint fingerprint;
    CachedEntry entry;
  };

  static Fingerprint FingerprintOf(std::string_view word, WordHash hash) {
    return {hash.remainder, static_cast<uint8_t>(word.size() & kLengthMask), word.back()};
  }

  std::array<Slot, kSlots> slots_{};
};

}  // namespace qx::spell
