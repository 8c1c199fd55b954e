// The words that have been found lately, one per slot of a direct-mapped table. A slot is chosen by
// the word's hash and holds the word's text, so that only the word itself is answered from it.

#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "spell/capitals.h"
#include "spell/characters.h"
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
  // Null when `word` is not here.
  const CachedEntry* Find(std::string_view word, WordHash hash) const {
    const Slot& slot = slots_[hash.mixed % kSlots];
    return slot.Holds(word) ? &slot.entry : nullptr;
  }

  // False when the word is too long to be kept.
  bool Insert(std::string_view word, WordHash hash, CachedEntry entry) {
    if (word.empty() || word.size() > kMaxWordLength) return false;
    Slot& slot = slots_[hash.mixed % kSlots];
    slot.length = static_cast<uint8_t>(word.size());
    std::ranges::copy(word, slot.text.begin());
    slot.entry = entry;
    return true;
  }

 private:
  static constexpr size_t kSlots = 1024;

  struct Slot {
    uint8_t length = 0;  // An empty slot holds no word.
    std::array<char, kMaxWordLength> text;
    CachedEntry entry;

    bool Holds(std::string_view word) const {
      return length != 0 && word.size() == length &&
             std::equal(word.begin(), word.end(), text.begin());
    }
  };

  std::array<Slot, kSlots> slots_{};
};

}  // namespace qx::spell
