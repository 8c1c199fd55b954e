// Walks the entries of a run of blocks.

#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "spell/dictionary/dictionary.h"

namespace qx::spell {

class EntryCursor {
 public:
  // Given `word`, the cursor is free to leave out the entries that do not have its letters.
  EntryCursor(Dictionary& dictionary, BlockRange blocks, std::optional<std::string_view> word = {})
      : dictionary_(dictionary), next_block_(blocks.first), last_block_(blocks.last), word_(word) {}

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
    block_ = word_ ? dictionary_.BlockWhileRoom(number) : dictionary_.KeptBlock(number);
    if (block_) {
      rest_ = word_     ? block_->Spelling(*word_)
              : lowest_ ? block_->FromKey(*lowest_)
                        : block_->From({});
      return true;
    }

    const BlockIndex* index = dictionary_.Index(number);
    read_failed_ = index == nullptr;
    if (!index) return false;
    if (index->in_order()) {
      if (word_ && index->AllBefore(*word_)) return true;
      reader_.emplace(word_     ? index->Seek(*word_)
                      : lowest_ ? index->SeekKey(*lowest_)
                                : index->Start());
      return true;
    }
    // Such a block is searched as a whole.
    block_ = dictionary_.Block(number);
    read_failed_ = block_ == nullptr;
    if (!block_) return false;
    rest_ = word_ ? block_->Spelling(*word_) : block_->From({});
    return true;
  }

  // Of a block in order, read as far as needed: with a word, only the entries with its letters.
  const DictEntry* NextRead() {
    while (reader_->Next(entry_)) {
      if (!word_) return &entry_;
      const int order = entry_.text().compare(*word_);
      if (order == 0) return &entry_;
      if (order > 0) break;
    }
    reader_.reset();
    return nullptr;
  }

  Dictionary& dictionary_;
  size_t next_block_;
  size_t last_block_;
  std::optional<std::string_view> word_;
  std::optional<Key> lowest_;
  std::shared_ptr<const DecodedBlock> block_;
  std::span<const DictEntry> rest_;
  std::optional<BlockReader> reader_;
  DictEntry entry_;
  bool read_failed_ = false;
};

}  // namespace qx::spell
