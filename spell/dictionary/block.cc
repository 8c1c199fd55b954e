#include "spell/dictionary/block.h"

#include <algorithm>
#include <bit>
#include <cstring>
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
// the cache for more of them. The letters of a block end in padding, so that eight bytes can be
// read at once from any entry's.
uint64_t HeadOfEntry(const DictEntry& entry) {
  uint64_t bytes = 0;
  std::memcpy(&bytes, entry.letters, sizeof(bytes));
  if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap64(bytes);
  return entry.length >= sizeof(bytes) ? bytes : bytes & ~(~uint64_t{0} >> (8 * entry.length));
}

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
    const uint64_t before = HeadOfEntry(entries_[i - 1]);
    const uint64_t head = HeadOfEntry(entries_[i]);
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
  if (all.back().text() < word) return {};
  // The head holds every letter of a short text, and no letter is a zero byte, so the texts need
  // comparing only where the heads are equal.
  const uint64_t word_head = HeadOf(word);
  const auto first = std::ranges::partition_point(all, [&](const DictEntry& entry) {
    const uint64_t head = HeadOfEntry(entry);
    return head < word_head || (head == word_head && entry.text() < word);
  });
  const std::span<const DictEntry> rest(first, all.end());
  size_t count = 0;
  while (count < rest.size() && rest[count].text() == word) ++count;
  return rest.first(count);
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
  letters.insert(letters.end(), sizeof(uint64_t) - 1, '\0');
  // Copies the entries out at their size, leaving the scratch with its room for the next block.
  return {entries, letters};
}

}  // namespace qx::spell
