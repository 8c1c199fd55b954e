/*
 * Holds words one after another in a heap string and finds them through an open-addressed index of
 * heap offsets. Search only proposes slots whose hash byte agrees; the caller compares the words.
 * To add a word, a caller checks HasRoomFor, searches for it and hands the free slot to Add,
 * without changing the index in between. Removing a word shifts the offsets behind it, and a
 * rebuild assigns new slots.
 */
#include "spell/user/store.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

#include "spell/characters.h"

namespace qx::spell {
namespace {

constexpr int64_t kMinStoreBytes = 512;

// A store's bytes are shared out among its slots, their hash bytes and its heap.
constexpr int64_t kShares = 147;
// A slot takes 2 bytes and its hash byte 1, so 32 shares of slots bring 16 of hash bytes, and 32 +
// 16 + 99 = 147.
constexpr int64_t kSlotShares = 32;
constexpr int64_t kHeapShares = 99;

// At most this many quarters of the slots hold a word.
constexpr uint16_t kFilledQuarters = 3;

constexpr int kMinProbes = 10;
constexpr int kMaxProbes = 32;
constexpr int kSlotBytesPerExtraProbe = 64;

// Both markers lie above the heap offsets, because HasRoomFor keeps the heap below HeapSize, which
// is at most 0xFFFF.
constexpr uint16_t kEmptySlot = 0xFFFF;
constexpr uint16_t kDeletedSlot = 0xFFFE;

constexpr uint8_t kTagPresent = 0x80;
constexpr uint8_t kTagExcluded = 0x40;
constexpr uint8_t kTagLanguageMask = 0x1F;

class ProbeSequence {
 public:
  ProbeSequence(const StoreSizes& sizes, WordHash hash)
      : sizes_(sizes),
        hash_byte_(hash.low_byte()),
        slot_(Reduce(hash.mixed)),
        step_(3 - hash_byte_) {}

  uint16_t Next() {
    const uint16_t current = slot_;
    // For hash byte 5 the steps are 8, 18, 28 and so on. The initial 3 - 5 wraps round in 16 bits,
    // and adding 10 brings it to 8.
    step_ += 2 * hash_byte_;
    slot_ = Reduce(slot_ + step_);
    // Keeps the sequence from standing still when the step leads back to the same slot.
    if (slot_ == current) slot_ = current == 0 ? 1 : current - 1;
    return current;
  }

 private:
  uint16_t Reduce(uint16_t value) const {
    value &= sizes_.ProbeMask;
    // One subtraction is enough, as ProbeMask is less than twice SlotCount: with 222 slots the
    // mask is 255, and 240 becomes 18.
    return value < sizes_.SlotCount ? value : value - sizes_.SlotCount;
  }

  const StoreSizes& sizes_;
  uint8_t hash_byte_;
  uint16_t slot_;
  uint16_t step_;
};

}  // namespace

std::optional<StoreSizes> StoreSizes::For(int64_t bytes) {
  const int64_t heap_size = bytes * kHeapShares / kShares;
  if (bytes < kMinStoreBytes || heap_size > std::numeric_limits<uint16_t>::max()) {
    return std::nullopt;
  }
  // 2048 bytes give 445 slot bytes, hence 222 slots, 165 entries and 16 probes, and a heap of 1379
  // bytes.
  const auto slot_bytes = static_cast<uint16_t>(bytes * kSlotShares / kShares);
  StoreSizes sizes;
  sizes.SlotCount = slot_bytes / sizeof(uint16_t);
  sizes.HeapSize = static_cast<uint16_t>(heap_size);
  sizes.MaxEntries = sizes.SlotCount / 4 * kFilledQuarters;
  sizes.ProbeLimit = std::min(kMinProbes + slot_bytes / kSlotBytesPerExtraProbe, kMaxProbes);
  sizes.ProbeMask = 2 * std::bit_floor(sizes.SlotCount) - 1;
  return sizes;
}

UserDictStore::Index::Index(StoreSizes index_sizes)
    : sizes(index_sizes), slots(sizes.SlotCount, kEmptySlot), hash_bytes(sizes.SlotCount) {}

UserDictStore::UserDictStore(StoreSizes sizes, char mark) : index_(sizes), mark_(mark) {}

bool UserDictStore::HasRoomFor(const StoredWord& word) const {
  return entries_ < sizes().MaxEntries && heap_.size() + word.size() < sizes().HeapSize;
}

WordHash UserDictStore::HashOf(std::string_view word) const {
  WordHash hash;
  for (const char c : word) {
    // Marks and case stay out of the hash, so that "re=cord" and "Record" meet in the same probe
    // sequence.
    if (c != mark_) hash.Add(Lower(c));
  }
  return hash;
}

UserDictStore::Probe UserDictStore::Search(std::string_view word) const {
  return Search(index_, HashOf(word));
}

UserDictStore::Probe UserDictStore::Search(const Index& index, WordHash hash) {
  Probe probe;
  ProbeSequence sequence(index.sizes, hash);
  for (int probes = 0; probes < index.sizes.ProbeLimit; ++probes) {
    const uint16_t slot = sequence.Next();
    const uint16_t offset = index.slots[slot];
    if (offset >= kDeletedSlot) {
      if (!probe.free_slot) probe.free_slot = slot;
      // Only an empty slot ends the search. A deleted one does not, since the word may have been
      // placed beyond it while it was taken.
      if (offset == kEmptySlot) break;
    } else if (index.hash_bytes[slot] == hash.low_byte() &&
               std::ranges::count(probe.candidates, slot) == 0) {
      probe.candidates.push_back(slot);
    }
  }
  return probe;
}

StoredWord UserDictStore::WordAt(size_t offset) const {
  const uint8_t tag = Byte(heap_[offset]);
  return {.text = &heap_[offset + 1],
          .language_code = static_cast<uint8_t>(tag & kTagLanguageMask),
          .excluded = (tag & kTagExcluded) != 0};
}

std::vector<uint16_t> UserDictStore::Offsets() const {
  std::vector<uint16_t> offsets;
  for (size_t offset = 0; offset < heap_.size(); offset += WordAt(offset).size()) {
    offsets.push_back(static_cast<uint16_t>(offset));
  }
  return offsets;
}

void UserDictStore::Add(const StoredWord& word, uint16_t free_slot) {
  const auto offset = static_cast<uint16_t>(heap_.size());
  // The language code must stay below 32, or it would run into the flag bits. An excluded word
  // with code 3 gets 0xC3.
  const int tag = kTagPresent | (word.excluded ? kTagExcluded : 0) | word.language_code;
  heap_ += static_cast<char>(tag) + std::string(word.text) + '\0';
  index_.slots[free_slot] = offset;
  index_.hash_bytes[free_slot] = HashOf(word.text).low_byte();
  ++entries_;
}

void UserDictStore::Remove(uint16_t slot) {
  const uint16_t removed = std::exchange(index_.slots[slot], kDeletedSlot);
  const size_t size = WordAt(removed).size();
  heap_.erase(removed, size);
  for (uint16_t& offset : index_.slots) {
    // Removing 6 bytes at offset 20 moves the entry at 26 to 20. The two markers are no offsets
    // and must stay.
    if (offset > removed && offset < kDeletedSlot) offset -= size;
  }
  --entries_;
}

bool UserDictStore::SpUserDictRebuildIndex(StoreSizes sizes) {
  Index index(sizes);
  for (const uint16_t offset : Offsets()) {
    const WordHash hash = HashOf(WordAt(offset).text);
    const std::optional<uint16_t> slot = Search(index, hash).free_slot;
    if (!slot) return false;
    index.slots[*slot] = offset;
    index.hash_bytes[*slot] = hash.low_byte();
  }
  // The new index holds no deleted slots, so later searches can end sooner.
  index_ = std::move(index);
  return true;
}

}  // namespace qx::spell
