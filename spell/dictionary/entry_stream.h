// The bytes of a block's entries as its codes spell them out, and the reading of entries from
// them a word's letters at a time.

#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "spell/characters.h"
#include "spell/dictionary/entry.h"
#include "spell/dictionary/format.h"
#include "spell/dictionary/fragments.h"

namespace qx::spell {

// A stream of entries ends in this many zero bytes: enough for a word's letters to be copied from
// anywhere in it at once, and for the search of the end of the letters.
inline constexpr size_t kStreamPadding = kMaxWordLength + sizeof(uint64_t);

// A complete entry takes at most this many bytes of the stream; a longer one is damage, which
// ends the block. The entries that a block may give therefore lie within the first kMaxStreamUsed.
inline constexpr size_t kMaxEntryBytes = 1 + kMaxWordLength + 1 + kMaxFlagBytes;
inline constexpr size_t kMaxStreamUsed = kMaxBlockEntries * kMaxEntryBytes;

// The first eight letters, the first of them highest, padded with zero bytes: a number that sorts
// as the texts do where the heads differ, as no letter is a zero byte.
inline uint64_t HeadOf(std::string_view text) {
  const size_t count = std::min(text.size(), sizeof(uint64_t));
  uint64_t head = 0;
  for (size_t i = 0; i < count; ++i) head |= uint64_t{Byte(text[i])} << (56 - 8 * i);
  return head;
}

// The same of `length` letters after which at least eight bytes can be read, in a load.
inline uint64_t HeadOfPadded(const char* letters, size_t length) {
  uint64_t bytes = 0;
  std::memcpy(&bytes, letters, sizeof(bytes));
  if constexpr (std::endian::native == std::endian::little) bytes = __builtin_bswap64(bytes);
  return length >= sizeof(bytes) ? bytes : bytes & ~(~uint64_t{0} >> (8 * length));
}

// Where a block is spelt out. Kept from one block to the next, it stays in the processor's cache.
struct SpeltBlock {
  std::vector<uint8_t> block;  // The block's bytes and two zero bytes.
  std::vector<char> stream;    // Its entries' bytes, and the padding.
  // Where each code's text begins in the stream, when asked for.
  std::vector<uint32_t> code_starts;
};

// Spells out the codes of a block up to its end code, its last whole code or a code that the
// tables do not reach, all that a reader of the codes one by one would take, into `spelt.stream`,
// and with `note_codes` where each code's text begins. Gives the stream's length.
size_t SpellOut(ByteView bytes, const Fragments& fragments, SpeltBlock& spelt, bool note_codes);

// Room for spelling out `size` bytes with SpellPart().
constexpr size_t SpellPartRoom(size_t size) { return size + Fragments::kCopyRoom + kStreamPadding; }

// Spells out `size` bytes of entries, from code number `code` on less the first `in_code` bytes
// of its text, into `out`, and then the padding. `block` is the block's bytes and two more; its
// codes must be known to spell out that much, as those that a whole spelling gave.
void SpellPart(const uint8_t* block, const Fragments& fragments, size_t code, size_t in_code,
               size_t size, char* out);

// The letters kept of the entry before and those added, with room for a word's letters to be
// copied in at once after those kept.
using WordRoom = std::array<char, 2 * kMaxWordLength>;

// The letters from `at` on, up to the first byte that can only be a count of flag bytes, found
// eight bytes at a time; a zero byte ends the stream, so the search ends there at the latest.
inline size_t LettersAt(const char* at) {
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

// The flag bytes that follow an entry's count of them; those past the count are cleared, as a
// reader that never wrote them leaves them.
inline void TakeFlagBytes(const char* at, uint8_t count, DictEntry& entry) {
  std::memcpy(entry.flag_bytes.data(), at, kMaxFlagBytes);
  static_assert(kMaxFlagBytes == 3);
  entry.flag_bytes[1] &= -static_cast<uint8_t>(count > 1);
  entry.flag_bytes[2] &= -static_cast<uint8_t>(count > 2);
}

// Adds an entry's `added` letters to those that it keeps in `word`, copied in one move; only those
// of an entry in mixed case are looked at one by one.
inline void AddLetters(const char* added_letters, size_t added, EntryProgress& progress,
                       WordRoom& word) {
  char* const new_letters = word.data() + progress.length;
  std::memcpy(new_letters, added_letters, kMaxWordLength);
  if (progress.mixed) {
    for (size_t i = 0; i < added; ++i, ++progress.length) {
      new_letters[i] = progress.TakeMixedLetter(new_letters[i]);
    }
  } else {
    progress.length += added;
  }
}

// Reads the entry that begins at `at` in the stream into `entry`, and its letters into `word`
// after those that it keeps of the entry before; `entry.letters` is left as it was. Gives where
// the next entry begins, or nothing where the stream ends within the entry or stops making sense.
inline std::optional<size_t> TakeEntry(std::string_view stream, size_t at, EntryProgress& progress,
                                       WordRoom& word, DictEntry& entry) {
  if (!progress.TakeHead(Byte(stream[at]))) return std::nullopt;
  const char* const added_letters = stream.data() + at + 1;
  const size_t added = LettersAt(added_letters);
  const size_t count_at = at + 1 + added;
  if (count_at >= stream.size() || progress.length + added > kMaxWordLength) return std::nullopt;
  AddLetters(added_letters, added, progress, word);
  const uint8_t count = Byte(stream[count_at]);
  if (count == 0 || count_at + 1 + count > stream.size()) return std::nullopt;
  progress.Fill(entry, word.data(), count);
  TakeFlagBytes(stream.data() + count_at + 1, count, entry);
  return count_at + 1 + count;
}

}  // namespace qx::spell
