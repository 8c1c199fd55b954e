#include "spell/dictionary/block.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "spell/characters.h"
#include "spell/dictionary/entry_stream.h"

namespace qx::spell {
std::byte* BlockArena::Take(size_t size, size_t alignment) {
  const size_t start = (used_ + alignment - 1) / alignment * alignment;
  if (start > buffer_.size() || buffer_.size() - start < size) return nullptr;
  used_ = start + size;
  return buffer_.data() + start;
}

DecodedBlock::DecodedBlock(std::span<const DictEntry> entries, std::span<const char> letters,
                           const std::shared_ptr<BlockArena>& arena)
    : letters_size_(letters.size()) {
  // The entries first, so that they are aligned as they need; nothing of it is zero-filled, as all
  // of it is written at once.
  const size_t entries_size = entries.size() * sizeof(DictEntry);
  const size_t size = entries_size + letters.size();
  std::byte* memory = arena ? arena->Take(size, alignof(DictEntry)) : nullptr;
  if (memory) {
    in_arena_ = true;
    memory_ = std::shared_ptr<const std::byte>(arena, memory);
  } else {
    memory = new std::byte[size];
    memory_ = std::shared_ptr<const std::byte>(memory, std::default_delete<const std::byte[]>());
  }
  auto* const placed = reinterpret_cast<DictEntry*>(memory);
  char* const placed_letters = reinterpret_cast<char*>(memory + entries_size);
  std::uninitialized_copy(entries.begin(), entries.end(), placed);
  std::memcpy(placed_letters, letters.data(), letters.size());
  entries_ = {placed, entries.size()};

  // One pass places the letters, finds the first short entry and checks the order, each head
  // worked out once.
  first_short_ = entries_.size();
  by_head_ = true;
  in_order_ = !entries_.empty();
  const char* next = placed_letters;
  uint64_t before = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    DictEntry& entry = placed[i];
    entry.letters = next;
    next += entry.length;
    if (entry.length < Key::kLetters && first_short_ == entries_.size()) first_short_ = i;
    if (!by_head_) continue;
    const uint64_t head = HeadOfEntry(entry);
    if (i > 0) {
      by_head_ = before <= head;
      in_order_ = in_order_ && (before != head || entries_[i - 1].text() <= entry.text());
    }
    before = head;
  }
  in_order_ = in_order_ && by_head_;
}

size_t DecodedBlock::memory_size() const {
  return entries_.size() * sizeof(DictEntry) + letters_size_;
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

namespace {

// Adds an entry's letters to those of the block. They are copied as the whole word, which takes a
// few moves where the copy of just the entry's letters would take a call; the next entry writes
// over the rest.
void AppendLetters(const WordRoom& word, size_t length, std::vector<char>& letters, size_t& used) {
  constexpr size_t kWordRoom = kMaxWordLength;
  if (letters.size() < used + kWordRoom) {
    letters.resize(std::max(2 * letters.size(), used + kWordRoom));
  }
  std::memcpy(letters.data() + used, word.data(), kWordRoom);
  used += length;
}

}  // namespace

// The entries are read from the spelt-out stream as a reader of the codes one by one would, a
// word's letters at a time rather than a byte at a time: where they end is found in a few moves,
// they are copied in one, and only those of an entry in mixed case are looked at one by one.
std::shared_ptr<const DecodedBlock> SpDecodeBlock(ByteView bytes, const Fragments& fragments,
                                                  BlockScratch& scratch,
                                                  const std::shared_ptr<BlockArena>& arena) {
  // Spelt out first: that may move the scratch's stream.
  const size_t stream_size = SpellOut(bytes, fragments, scratch.spelt, false);
  const std::string_view stream(scratch.spelt.stream.data(), stream_size);
  std::vector<DictEntry>& entries = scratch.entries;
  std::vector<char>& letters = scratch.letters;
  entries.clear();
  WordRoom word{};
  size_t used = 0;
  EntryProgress progress;
  for (size_t at = 0; at < stream.size() && entries.size() < kMaxBlockEntries;) {
    DictEntry& entry = entries.emplace_back();
    const std::optional<size_t> next = TakeEntry(stream, at, progress, word, entry);
    if (!next) {
      entries.pop_back();  // What the end of the block or its damage cut short.
      break;
    }
    AppendLetters(word, entry.length, letters, used);
    at = *next;
  }
  // Eight, as an entry of no letters can end the block.
  const size_t padded = used + sizeof(uint64_t);
  if (letters.size() < padded) letters.resize(padded);
  std::fill(letters.begin() + used, letters.begin() + padded, '\0');
  // Copies the entries out at their size, leaving the scratch with its room for the next block.
  return std::make_shared<const DecodedBlock>(entries, std::span(letters).first(padded), arena);
}

}  // namespace qx::spell
