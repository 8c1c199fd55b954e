#include "spell/dictionary/word_table.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "spell/characters.h"
#include "spell/dictionary/dictionary.h"

namespace qx::spell {
namespace {

constexpr size_t kMaxEntriesPerBlock = size_t{1} << 16;

uint64_t Load(const char* at, size_t size) {
  uint64_t bytes = 0;
  std::memcpy(&bytes, at, size);
  return bytes;
}

// Takes the first eight letters and the last eight, or four and four, or three of a short word,
// in a few loads rather than a step a letter. Longer words that agree in those and differ only
// in the middle are few, and they only cost a probe or two more.
uint64_t HashOf(std::string_view word) {
  const char* const at = word.data();
  const size_t size = word.size();
  uint64_t first = 0;
  uint64_t last = 0;
  if (size >= sizeof(uint64_t)) {
    first = Load(at, sizeof(uint64_t));
    last = Load(at + size - sizeof(uint64_t), sizeof(uint64_t));
  } else if (size >= sizeof(uint32_t)) {
    first = Load(at, sizeof(uint32_t));
    last = Load(at + size - sizeof(uint32_t), sizeof(uint32_t));
  } else if (size > 0) {
    first = uint64_t{Byte(at[0])} | uint64_t{Byte(at[size / 2])} << 8 |
            uint64_t{Byte(at[size - 1])} << 16;
  }
  return (first ^ std::rotl(last, 29) ^ size) * 0x9E3779B97F4A7C15u;
}

// Compared a letter at a time: the beginnings are too short to be worth a call of memcmp.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

size_t MemoryFor(size_t bytes) {
  constexpr size_t kLargePage = platform::LargeBuffer::kLargePage;
  return bytes < kLargePage / 2 ? bytes : (bytes + kLargePage - 1) / kLargePage * kLargePage;
}

}  // namespace

WordTable::WordTable(std::span<const std::shared_ptr<const DecodedBlock>> blocks, size_t words)
    : blocks_(blocks),
      memory_(MemoryFor(SlotsFor(words) * sizeof(Slot))),
      slots_(reinterpret_cast<Slot*>(memory_.data()), memory_.data() ? SlotsFor(words) : 0),
      mask_(slots_.size() - 1),
      shift_(64 - std::countr_zero(slots_.size())) {
  std::ranges::fill(slots_, kEmpty);
}

// The slots are met in no order, so nearly every insert would wait for memory. Each word's home
// is worked out and fetched some inserts ahead; the inserts are made in the same order, so the
// table comes out the same.
class WordTable::Inserter {
 public:
  explicit Inserter(WordTable& table) : table_(table) {}

  void Add(std::string_view word, Slot slot) {
    Pending& pending = pending_[added_++ % kAhead];
    if (added_ > kAhead) table_.InsertAt(pending.home, pending.slot);
    pending = {table_.Home(word), slot};
    __builtin_prefetch(&table_.slots_[pending.home], 1);
  }

  void Finish() {
    for (size_t next = added_ > kAhead ? added_ - kAhead : 0; next < added_; ++next) {
      const Pending& pending = pending_[next % kAhead];
      table_.InsertAt(pending.home, pending.slot);
    }
    added_ = 0;
  }

 private:
  static constexpr size_t kAhead = 16;

  struct Pending {
    size_t home;
    Slot slot;
  };

  WordTable& table_;
  Pending pending_[kAhead];
  size_t added_ = 0;
};

std::unique_ptr<const WordTable> WordTable::Build(
    std::span<const std::shared_ptr<const DecodedBlock>> blocks, size_t key_length,
    const FindBlocks& find_blocks) {
  if (blocks.empty() || blocks.size() > kMaxBlocks) return nullptr;
  size_t entry_count = 0;
  for (const std::shared_ptr<const DecodedBlock>& block : blocks) {
    if (!block || !block->in_order() || block->entries().size() > kMaxEntriesPerBlock) {
      return nullptr;
    }
    entry_count += block->entries().size();
  }
  if (SlotsFor(entry_count) > kMostSlots) return nullptr;

  // Words that share the beginning that the block keys hold are searched in the same blocks.
  std::string_view searched_for;
  BlockRange searched;
  const auto searched_whole = [&](std::string_view word, size_t first_block, size_t last_block) {
    const std::string_view beginning = word.substr(0, key_length);
    if (searched_for.data() == nullptr || !SameLetters(beginning, searched_for)) {
      searched = find_blocks(word);
      searched_for = beginning;
    }
    return searched.first <= first_block && last_block <= searched.last;
  };

  // A block in order need only be compared with the block before it.
  std::unique_ptr<WordTable> table(new WordTable(blocks, entry_count));
  if (table->slots_.empty()) return nullptr;
  Inserter inserter(*table);
  std::string_view word;
  uint64_t word_head = 0;
  size_t first_block = 0;
  size_t last_block = 0;
  bool any = false;
  for (size_t number = 0; number < blocks.size(); ++number) {
    const std::span<const DictEntry> entries = blocks[number]->entries();
    for (size_t i = 0; i < entries.size(); ++i) {
      const std::string_view text = entries[i].text();
      // A head holds all the letters of a short text.
      const uint64_t head = HeadOfEntry(entries[i]);
      if (any && head == word_head && text.size() == word.size() &&
          (text.size() <= sizeof(head) || text == word)) {
        last_block = number;
        continue;
      }
      if (any && ((i == 0 && text < word) || !searched_whole(word, first_block, last_block))) {
        return nullptr;
      }
      inserter.Add(text, static_cast<Slot>(number << 16 | i));
      word = text;
      word_head = head;
      first_block = last_block = number;
      any = true;
    }
  }
  if (!any || !searched_whole(word, first_block, last_block)) return nullptr;
  inserter.Finish();
  return table;
}

void WordTable::InsertAt(size_t home, Slot slot) {
  size_t at = home;
  while (slots_[at] != kEmpty) at = (at + 1) & mask_;
  slots_[at] = slot;
}

// The high bits of the hash, which the multiplication has mixed best.
size_t WordTable::Home(std::string_view word) const { return HashOf(word) >> shift_; }

WordEntries WordTable::Find(std::string_view word) const {
  for (size_t at = Home(word); slots_[at] != kEmpty; at = (at + 1) & mask_) {
    const Slot slot = slots_[at];
    if (EntryAt(slot).text() == word) return {blocks_, slot >> 16, slot & 0xFFFF, word};
  }
  return {};
}

}  // namespace qx::spell
