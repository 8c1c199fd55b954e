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

namespace qx::spell {
namespace {

// The first eight letters, the first of them highest, padded with zero bytes.
uint64_t HeadOf(std::string_view text) {
  const size_t count = std::min(text.size(), sizeof(uint64_t));
  uint64_t head = 0;
  for (size_t i = 0; i < count; ++i) head |= uint64_t{Byte(text[i])} << (56 - 8 * i);
  return head;
}

}  // namespace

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

// The stream of a block's entries ends in this many zero bytes: enough for a word's letters to be
// copied from anywhere in it at once, and for the search of the end of the letters below.
constexpr size_t kStreamPadding = kMaxWordLength + sizeof(uint64_t);

// A complete entry takes at most this many bytes of the stream; a longer one is damage, which ends
// the block. The entries that a block may give therefore lie within the first kMaxStreamUsed.
constexpr size_t kMaxEntryBytes = 1 + kMaxWordLength + 1 + kMaxFlagBytes;
constexpr size_t kMaxStreamUsed = BlockReader::kMaxEntries * kMaxEntryBytes;

// Spells out the codes of a block up to its end code, its last whole code or a code that the
// tables do not reach, all that a reader of the codes one by one would take, into the scratch's
// stream. Gives the stream's length. Each code's text is copied in one move of a fixed size where
// it fits one, and the codes are read without a branch of their own: a block's entries need every
// code but the last, so there is no sense in taking them up as the entries need them. A bounded
// stream also ends once it holds kMaxStreamUsed bytes.
template <bool kBounded>
size_t SpellCodes(ByteView bytes, const Fragments& fragments, BlockScratch& scratch) {
  const size_t code_bits = fragments.code_bits();
  const size_t codes = bytes.size() * 8 / code_bits;
  // Three bytes are read for each code, the last two of them possibly past the block.
  std::vector<uint8_t>& block = scratch.block;
  block.resize(bytes.size() + 2);
  std::memcpy(block.data(), bytes.data(), bytes.size());
  block[bytes.size()] = block[bytes.size() + 1] = 0;

  const size_t most_per_code = std::max(fragments.longest(), Fragments::kCopyRoom);
  const size_t room =
      (kBounded ? kMaxStreamUsed + most_per_code : codes * most_per_code) + kStreamPadding;
  if (scratch.stream.size() < room) scratch.stream.resize(room);
  char* const stream = scratch.stream.data();
  const std::span<const Fragments::Piece> pieces = fragments.pieces();
  const char* const texts = fragments.texts();
  const uint32_t code_mask = (uint32_t{1} << code_bits) - 1;
  size_t used = 0;
  for (size_t bit = 0; bit < codes * code_bits; bit += code_bits) {
    const uint8_t* const at = block.data() + bit / 8;
    const uint32_t three = uint32_t{at[0]} << 16 | uint32_t{at[1]} << 8 | at[2];
    const uint32_t code = three >> (24 - code_bits - bit % 8) & code_mask;
    if (code == kEndOfBlockCode || code >= pieces.size()) break;
    const Fragments::Piece piece = pieces[code];
    std::memcpy(stream + used, texts + piece.offset, Fragments::kCopyRoom);
    if (piece.length > Fragments::kCopyRoom) {
      std::memcpy(stream + used, texts + piece.offset, piece.length);
    }
    used += piece.length;
    if constexpr (kBounded) {
      if (used >= kMaxStreamUsed) break;
    }
  }
  std::memset(stream + used, 0, kStreamPadding);
  return used;
}

// Only a block whose codes could spell out more than its entries can reach is bounded: long
// fragments in a large or damaged block would otherwise ask for memory by the hundred megabytes.
size_t SpellOut(ByteView bytes, const Fragments& fragments, BlockScratch& scratch) {
  const size_t codes = bytes.size() * 8 / fragments.code_bits();
  const bool bounded = codes * std::max(fragments.longest(), Fragments::kCopyRoom) > kMaxStreamUsed;
  return bounded ? SpellCodes<true>(bytes, fragments, scratch)
                 : SpellCodes<false>(bytes, fragments, scratch);
}

// The letters from `at` on, up to the first byte that can only be a count of flag bytes, found
// eight bytes at a time; a zero byte ends the stream, so the search ends there at the latest.
size_t LettersAt(const char* at) {
  constexpr uint64_t kEachByte = 0x0101010101010101;
  for (size_t offset = 0;; offset += sizeof(uint64_t)) {
    uint64_t bytes = 0;
    std::memcpy(&bytes, at + offset, sizeof(bytes));
    if constexpr (std::endian::native == std::endian::big) bytes = __builtin_bswap64(bytes);
    // The high bit of each byte below kMaxFlagBytes + 1; any above the first such byte may be
    // wrong, as the subtraction borrows from them.
    const uint64_t counts = (bytes - kEachByte * (kMaxFlagBytes + 1)) & ~bytes & (kEachByte << 7);
    if (counts != 0) return offset + std::countr_zero(counts) / 8;
  }
}

// The letters kept of the entry before and those added, with room for a word's letters to be
// copied in at once after those kept.
using WordRoom = std::array<char, 2 * kMaxWordLength>;

// The flag bytes that follow an entry's count of them; those past the count are cleared, as a
// reader that never wrote them leaves them.
void TakeFlagBytes(const char* at, uint8_t count, DictEntry& entry) {
  std::memcpy(entry.flag_bytes.data(), at, kMaxFlagBytes);
  static_assert(kMaxFlagBytes == 3);
  entry.flag_bytes[1] &= -static_cast<uint8_t>(count > 1);
  entry.flag_bytes[2] &= -static_cast<uint8_t>(count > 2);
}

// Reads the entry that begins at `at` in the stream into `entry`, and its letters into `word` after
// those that it keeps of the entry before. Gives where the next entry begins, or nothing where the
// stream ends within the entry or stops making sense.
std::optional<size_t> TakeEntry(std::string_view stream, size_t at, EntryProgress& progress,
                                WordRoom& word, DictEntry& entry) {
  if (!progress.TakeHead(Byte(stream[at]))) return std::nullopt;
  const char* const added_letters = stream.data() + at + 1;
  const size_t added = LettersAt(added_letters);
  const size_t count_at = at + 1 + added;
  if (count_at >= stream.size() || progress.length + added > kMaxWordLength) return std::nullopt;
  char* const new_letters = word.data() + progress.length;
  std::memcpy(new_letters, added_letters, kMaxWordLength);
  if (progress.mixed) {
    for (size_t i = 0; i < added; ++i, ++progress.length) {
      new_letters[i] = progress.TakeMixedLetter(new_letters[i]);
    }
  } else {
    progress.length += added;
  }
  const uint8_t count = Byte(stream[count_at]);
  if (count == 0 || count_at + 1 + count > stream.size()) return std::nullopt;
  progress.Fill(entry, word.data(), count);
  TakeFlagBytes(stream.data() + count_at + 1, count, entry);
  return count_at + 1 + count;
}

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

// The entries are read from the spelt-out stream as BlockReader reads them from the codes, a word's
// letters at a time rather than a byte at a time: where they end is found in a few moves, they are
// copied in one, and only those of an entry in mixed case are looked at one by one.
std::shared_ptr<const DecodedBlock> SpDecodeBlock(ByteView bytes, const Fragments& fragments,
                                                  BlockScratch& scratch,
                                                  const std::shared_ptr<BlockArena>& arena) {
  // Spelt out first: that may move the scratch's stream.
  const size_t stream_size = SpellOut(bytes, fragments, scratch);
  const std::string_view stream(scratch.stream.data(), stream_size);
  std::vector<DictEntry>& entries = scratch.entries;
  std::vector<char>& letters = scratch.letters;
  entries.clear();
  WordRoom word{};
  size_t used = 0;
  EntryProgress progress;
  for (size_t at = 0; at < stream.size() && entries.size() < BlockReader::kMaxEntries;) {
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
