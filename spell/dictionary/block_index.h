// A word block kept as it is in the file, with the places of every so many of its entries, so
// that a word is found by reading a few entries rather than decoding the block.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "spell/dictionary/block_reader.h"
#include "spell/dictionary/format.h"
#include "spell/dictionary/fragments.h"

namespace qx::spell {

class BlockIndex {
 public:
  // Reads the whole block once, and notes the place of every `entries_apart`th entry, of which a
  // lookup reads half on average, and with `note_respelt` the entries that a respelt form can be.
  // `fragments` must outlive the index.
  BlockIndex(Bytes bytes, const Fragments& fragments, size_t entries_apart, bool note_respelt);

  // Whether the entries are in the order of their letters. Only then can they be sought.
  bool in_order() const { return in_order_; }

  // A reader that comes soon to the entries with the letters of `word`, and to them before any
  // entry past them.
  BlockReader Seek(std::string_view word) const;

  // Whether every entry comes before `word`.
  bool AllBefore(std::string_view word) const { return last_letters_ < word; }

  // A reader that leaves out only entries at the block's start that have four letters or more
  // and keys below `key`.
  BlockReader SeekKey(Key key) const;

  // A reader from the block's first entry.
  BlockReader Start() const { return BlockReader(bytes_, *fragments_); }

  // Empty unless they were noted.
  const RespeltEntries& respelt() const { return respelt_; }

  size_t memory_size() const;

 private:
  struct Restart {
    BlockPlace place;
    uint32_t letters_start = 0;  // The letters of the entry before, in `letters_`.
  };

  std::string_view LettersBefore(const Restart& restart) const {
    return std::string_view(letters_).substr(restart.letters_start, restart.place.length);
  }

  // At the restart before `after`, or at the start for the first.
  BlockReader ReaderBefore(std::vector<Restart>::const_iterator after) const;

  Bytes bytes_;
  const Fragments* fragments_;
  size_t entries_apart_;
  std::vector<Restart> restarts_;  // Before entries entries_apart_, 2 entries_apart_, and so on.
  std::string letters_;
  std::string last_letters_;  // Those of the last entry.
  bool in_order_ = false;
  size_t first_short_ = 0;  // The first entry with fewer letters than a key.
  RespeltEntries respelt_;
};

}  // namespace qx::spell
