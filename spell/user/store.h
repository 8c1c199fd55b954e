// The words of a user dictionary: a heap of entries and a hash index over it.
//
// Its sizes and probes are in 16 bits, and decide how many words fit.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "spell/word_hash.h"

namespace qx::spell {

struct StoreSizes {
  uint16_t SlotCount = 0;
  uint16_t HeapSize = 0;
  uint16_t MaxEntries = 0;
  uint16_t ProbeLimit = 0;
  uint16_t ProbeMask = 0;

  // Nothing when a store cannot have so many bytes.
  static std::optional<StoreSizes> For(int64_t bytes);
};

struct StoredWord {
  std::string_view text;      // With its marks. Valid until the store changes.
  uint8_t language_code = 0;  // 0 stands for every language.
  bool excluded = false;

  // The heap bytes that it takes: a tag, the text and a terminator.
  size_t size() const { return text.size() + 2; }
  bool IsInLanguage(uint8_t code) const { return language_code == 0 || language_code == code; }
};

class UserDictStore {
 public:
  struct Probe {
    std::vector<uint16_t> candidates;   // Slots whose words may be the one sought.
    std::optional<uint16_t> free_slot;  // Where it could be added.
  };

  UserDictStore(StoreSizes sizes, char mark);

  const StoreSizes& sizes() const { return index_.sizes; }
  size_t entries() const { return entries_; }
  size_t heap_used() const { return heap_.size(); }

  bool HasRoomFor(const StoredWord& word) const;
  Probe Search(std::string_view word) const;

  uint16_t OffsetIn(uint16_t slot) const { return index_.slots[slot]; }
  StoredWord WordAt(size_t offset) const;

  // In the order of addition.
  std::vector<uint16_t> Offsets() const;

  void Add(const StoredWord& word, uint16_t free_slot);
  void Remove(uint16_t slot);

  // Indexes every word afresh under `sizes`. If one finds no slot, this fails and changes nothing.
  bool SpUserDictRebuildIndex(StoreSizes sizes);

 private:
  struct Index {
    explicit Index(StoreSizes index_sizes);

    StoreSizes sizes;
    std::vector<uint16_t> slots;      // Heap offsets.
    std::vector<uint8_t> hash_bytes;  // Spare most probes a look at the heap.
  };

  WordHash HashOf(std::string_view word) const;
  static Probe Search(const Index& index, WordHash hash);

  Index index_;
  std::string heap_;
  size_t entries_ = 0;
  char mark_;
};

}  // namespace qx::spell
