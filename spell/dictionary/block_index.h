// A word block kept as it is in the file, with the places of every so many of its entries, so
// that a word is found by spelling out and reading a few entries rather than decoding the block.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "spell/dictionary/entry.h"
#include "spell/dictionary/entry_stream.h"
#include "spell/dictionary/format.h"
#include "spell/dictionary/fragments.h"

namespace qx::spell {

class BlockIndex {
 public:
  // Places are noted at most this many entries apart.
  static constexpr size_t kMostEntriesApart = 16;

  // Spells the whole block out once in `spelt`, and notes the place of every `entries_apart`th
  // entry, of which a lookup reads half on average, and in `respelt`, where it is given, the
  // entries that a respelt form can be. `fragments` must outlive the index.
  BlockIndex(Bytes bytes, const Fragments& fragments, size_t entries_apart, SpeltBlock& spelt,
             RespeltEntries* respelt);

  // Whether the entries are in the order of their letters. Only then can they be sought.
  bool in_order() const { return in_order_; }

  // The entries from one noted place to the next: a reader starts at the beginning of one.
  using Stretch = size_t;

  // The stretch in which the entries with the letters of `word`, whose head is `word_head`, begin,
  // if any; no entry before it comes after them. `matched` is set to how many letters the word has
  // in common with those kept with the stretch's place, which the heads tell but where they are
  // equal.
  Stretch Seek(std::string_view word, uint64_t word_head, size_t& matched) const;

  // The head of the last entry's letters.
  uint64_t last_head() const { return last_head_; }

  // Whether every entry comes before `word`, whose head is `word_head`.
  bool AllBefore(std::string_view word, uint64_t word_head) const {
    return last_head_ < word_head || (last_head_ == word_head && last_letters_ < word);
  }

  // A stretch from which only entries at the block's start that have four letters or more and
  // keys below `key` are left out.
  Stretch SeekKey(Key key) const;

  size_t memory_size() const;

 private:
  friend class IndexedReader;

  // Where an entry begins: the code whose text holds its head byte, how far into that text, and
  // where in the block's entries spelt out; and what it needs of the entry before.
  struct Place {
    PositionMask capitals;  // Of the entry before.
    uint32_t offset = 0;
    uint32_t letters_start = 0;  // The letters of the entry before, in `letters_`.
    uint32_t code = 0;
    uint16_t in_code = 0;
    uint8_t length = 0;  // Of the entry before.
  };

  std::string_view LettersBefore(const Place& place) const {
    return std::string_view(letters_).substr(place.letters_start, place.length);
  }

  // Where the stretch's entries end in the spelt-out block.
  size_t EndOf(Stretch stretch) const {
    return stretch + 1 < places_.size() ? places_[stretch + 1].offset : end_;
  }

  void NoteHeads();

  // The head of the letters after the shared ones, of a text that begins with them.
  uint64_t HeadAfterShared(std::string_view text) const { return HeadOf(text.substr(shared_)); }

  // What a search of the block reads first comes first, so that it reads few lines of the cache.
  bool in_order_ = false;
  // How many of the first eight letters those kept with the places after the first share, and
  // their head.
  uint8_t shared_ = 0;
  uint64_t shared_head_ = 0;
  uint64_t last_head_ = 0;  // Of the last entry.
  // The heads after the shared letters of the letters before each place after the first, apart.
  // Past the shared letters, far fewer of them are equal, which would take the texts compared.
  std::vector<uint64_t> heads_;
  std::vector<Place> places_;  // At the block's start and before every entries_apart_th entry.
  Bytes bytes_;                // With two zero bytes after the block's.
  std::string last_letters_;   // Those of the last entry.
  const Fragments* fragments_;
  size_t entries_apart_;
  uint32_t end_ = 0;        // After the last entry, in the block spelt out.
  std::string letters_;     // With eight bytes of padding.
  size_t first_short_ = 0;  // The first entry with fewer letters than a key.
};

// Reads the entries of an indexed block from the start of a stretch to the block's end, spelling
// out a stretch at a time.
class IndexedReader {
 public:
  // `index` must outlive the reader. A reader without `letters_kept` knows nothing of the letters
  // of the entry before the stretch, and can only be asked for NextWithLetters(), which needs none.
  IndexedReader(const BlockIndex& index, BlockIndex::Stretch stretch, bool letters_kept = true);

  // Fills `entry` in with the next entry, its letters the reader's own until the next call. False
  // after the last.
  bool Next(DictEntry& entry) {
    if (at_ == size_ && !SpellNext()) return false;
    // Within a stretch every entry is whole, as the index read them all.
    at_ = *TakeEntry(std::string_view(stream_.data(), size_), at_, progress_, word_, entry);
    entry.letters = word_.data();
    return true;
  }

  // Fills `entry` in with the next entry that has the letters of `word`; false once the entries
  // are past them. `matched` is how many letters the last entry looked at has in common with the
  // word, given at first for the letters before the stretch. An entry that keeps more letters of
  // the one before than that comes before the word too, and is passed over without its letters:
  // no entry looked at later keeps them, as each one looked at keeps no more than `matched`. So
  // the letters that an entry looked at keeps are the word's own, and only those it adds are
  // compared, where they lie in the stretch; none are copied but those of an entry found.
  bool NextWithLetters(std::string_view word, size_t& matched, DictEntry& entry);

 private:
  bool SpellNext();

  const BlockIndex* index_;
  BlockIndex::Stretch next_;
  size_t at_ = 0;
  size_t size_ = 0;
  EntryProgress progress_;
  WordRoom word_;
  std::array<char, SpellPartRoom(BlockIndex::kMostEntriesApart* kMaxEntryBytes)> stream_;
};

}  // namespace qx::spell
