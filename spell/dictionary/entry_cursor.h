// Walks the entries of a run of blocks.

#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "spell/characters.h"
#include "spell/dictionary/dictionary.h"

namespace qx::spell {

class EntryCursor {
 public:
  // Given `word`, the cursor is free to leave out the entries that do not have its letters.
  EntryCursor(Dictionary& dictionary, BlockRange blocks, std::optional<std::string_view> word = {})
      : dictionary_(dictionary),
        next_block_(blocks.first),
        last_block_(blocks.last),
        word_(word),
        word_head_(word ? HeadOf(*word) : 0) {}
  EntryCursor(const EntryCursor&) = delete;
  EntryCursor& operator=(const EntryCursor&) = delete;

  // Valid until the next call. Null at the end, and when a block cannot be read.
  const DictEntry* Next() {
    while (true) {
      if (reader_) {
        if (const DictEntry* entry = NextRead()) return entry;
      } else if (!rest_.empty()) {
        const DictEntry* entry = &rest_.front();
        rest_ = rest_.subspan(1);
        return entry;
      } else if (!EnterNextBlock()) {
        return nullptr;
      }
    }
  }

  void SkipRestOfBlock() {
    rest_ = {};
    reader_.reset();
  }

  // From the next block on, the entries at a block's start that have four letters or more and keys
  // below `key` may be left out.
  void LeaveOutBelow(Key key) { lowest_ = key; }

  // The number of the block after the one being walked.
  size_t next_block() const { return next_block_; }
  bool read_failed() const { return read_failed_; }

 private:
  bool EnterNextBlock() {
    if (read_failed_ || next_block_ > last_block_) return false;
    const size_t number = next_block_++;
    if (word_ && dictionary_.EndsBefore(number, word_head_)) return true;
    // A word is found a little sooner through the index even where its block is kept.
    if (word_ ? !dictionary_.seeks_through_indexes()
              : !dictionary_.outgrown() || dictionary_.keeps(number)) {
      return EnterDecoded(number);
    }
    index_ = dictionary_.Index(number);
    read_failed_ = index_ == nullptr;
    if (!index_) return false;
    // A block out of order is searched as a whole.
    if (!index_->in_order()) return EnterDecoded(number);
    if (!word_) {
      reader_.emplace(*index_, lowest_ ? index_->SeekKey(*lowest_) : 0);
    } else if (!index_->AllBefore(*word_, word_head_)) {
      reader_.emplace(*index_, index_->Seek(*word_, word_head_, matched_), false);
    }
    return true;
  }

  bool EnterDecoded(size_t number) {
    block_ = dictionary_.Block(number);
    read_failed_ = block_ == nullptr;
    if (!block_) return false;
    rest_ = word_     ? block_->Spelling(*word_)
            : lowest_ ? block_->FromKey(*lowest_)
                      : block_->From({});
    return true;
  }

  // Of a block in order, read as far as needed: with a word, only the entries with its letters.
  const DictEntry* NextRead() {
    if (word_ ? reader_->NextWithLetters(*word_, matched_, entry_) : reader_->Next(entry_)) {
      return &entry_;
    }
    reader_.reset();
    return nullptr;
  }

  Dictionary& dictionary_;
  size_t next_block_;
  size_t last_block_;
  std::optional<std::string_view> word_;
  uint64_t word_head_;
  std::optional<Key> lowest_;
  std::shared_ptr<const DecodedBlock> block_;
  std::span<const DictEntry> rest_;
  // Held while its entries are read: the dictionary may let go of it meanwhile.
  std::shared_ptr<const BlockIndex> index_;
  std::optional<IndexedReader> reader_;
  DictEntry entry_;
  size_t matched_ = 0;  // The letters that the last entry read has in common with the word.
  bool read_failed_ = false;
};

}  // namespace qx::spell
