#include "spell/dictionary/block.h"

#include <algorithm>
#include <utility>

#include "spell/characters.h"

namespace qx::spell {
namespace {

// The first eight letters, the first of them highest, padded with zero bytes.
uint64_t HeadOf(std::string_view text) {
  const size_t count = std::min(text.size(), sizeof(uint64_t));
  uint64_t head = 0;
  for (size_t i = 0; i < count; ++i) head |= uint64_t{Byte(text[i])} << (56 - 8 * i);
  return head;
}

// The heads are worked out as they are needed rather than kept: a smaller block leaves room in
// the cache for more of them, and decoding one costs far more than searching it.
uint64_t HeadOfEntry(const DictEntry& entry) { return HeadOf(entry.text()); }

}  // namespace

DecodedBlock::DecodedBlock(std::vector<DictEntry> entries, std::vector<char> letters)
    : entries_(std::move(entries)), letters_(std::move(letters)) {
  entries_.shrink_to_fit();
  letters_.shrink_to_fit();
  const char* next = letters_.data();
  for (DictEntry& entry : entries_) {
    entry.letters = next;
    next += entry.length;
  }
  first_short_ =
      std::ranges::find_if(entries_,
                           [](const DictEntry& entry) { return entry.length < Key::kLetters; }) -
      entries_.begin();
  by_head_ = true;
  in_order_ = !entries_.empty();
  for (size_t i = 1; by_head_ && i < entries_.size(); ++i) {
    const uint64_t before = HeadOf(entries_[i - 1].text());
    const uint64_t head = HeadOf(entries_[i].text());
    by_head_ = before <= head;
    in_order_ = in_order_ && (before != head || entries_[i - 1].text() <= entries_[i].text());
  }
  in_order_ = in_order_ && by_head_;
}

size_t DecodedBlock::memory_size() const {
  return entries_.size() * sizeof(DictEntry) + letters_.size();
}

std::span<const DictEntry> DecodedBlock::From(std::string_view word) const {
  const std::span<const DictEntry> all(entries_);
  if (!by_head_) return all;
  return all.subspan(std::ranges::lower_bound(all, HeadOf(word), {}, HeadOfEntry) - all.begin());
}

std::span<const DictEntry> DecodedBlock::FromKey(Key key) const {
  const std::span<const DictEntry> all(entries_);
  if (!in_order_) return all;
  // The key of an entry of four letters or more is its beginning, so these are in key order.
  const std::span<const DictEntry> long_ones = all.first(first_short_);
  return all.subspan(std::ranges::lower_bound(long_ones, key, {}, &DictEntry::key) -
                     long_ones.begin());
}

std::span<const DictEntry> DecodedBlock::Spelling(std::string_view word) const {
  if (!in_order_) return From(word);
  const std::span<const DictEntry> all(entries_);
  // The iterator pair, not a subrange, which clang 14 cannot build with this standard library.
  const auto first = std::ranges::lower_bound(all, HeadOf(word), {}, HeadOfEntry);
  const auto last = std::ranges::upper_bound(first, all.end(), HeadOf(word), {}, HeadOfEntry);
  std::span<const DictEntry> same_head(first, last);
  // The head holds every letter of a short text, and no letter is a zero byte.
  const auto spells = [word](const DictEntry& entry) {
    return entry.length == word.size() && (word.size() <= sizeof(uint64_t) || entry.text() == word);
  };
  while (!same_head.empty() && !spells(same_head.front())) same_head = same_head.subspan(1);
  size_t count = 0;
  while (count < same_head.size() && spells(same_head[count])) ++count;
  return same_head.first(count);
}

DecodedBlock SpDecodeBlock(ByteView bytes, const Fragments& fragments, BlockScratch& scratch) {
  std::vector<DictEntry>& entries = scratch.entries;
  std::vector<char>& letters = scratch.letters;
  entries.clear();
  letters.clear();
  BlockReader reader(bytes, fragments);
  while (reader.Next(entries.emplace_back())) {
    const std::string_view text = entries.back().text();
    letters.insert(letters.end(), text.begin(), text.end());
  }
  entries.pop_back();  // What the end of the block or its damage cut short.
  // Copies the entries out at their size, leaving the scratch with its room for the next block.
  return {entries, letters};
}

}  // namespace qx::spell
