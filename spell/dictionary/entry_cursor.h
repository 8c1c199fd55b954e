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
    while (rest_.empty()) {
      if (!EnterNextBlock()) return nullptr;
    }
    const DictEntry* entry = &rest_.front();
    rest_ = rest_.subspan(1);
    return entry;
  }

  void SkipRestOfBlock() { rest_ = {}; }

  // From the next block on, the entries at a block's start that have four letters or more and keys
  // below `key` may be left out.
  void LeaveOutBelow(Key key) { lowest_ = key; }

  // The number of the block after the one being walked.
  size_t next_block() const { return next_block_; }
  bool read_failed() const { return read_failed_; }

 private:
  bool EnterNextBlock() {
    if (read_failed_ || next_block_ > last_block_) return false;
    block_ = dictionary_.Block(next_block_++);
    read_failed_ = block_ == nullptr;
    if (!block_) return false;
    if (word_) {
      rest_ = block_->Spelling(*word_);
    } else {
      rest_ = lowest_ ? block_->FromKey(*lowest_) : block_->From({});
    }
    return !read_failed_;
  }

  Dictionary& dictionary_;
  size_t next_block_;
  size_t last_block_;
  std::optional<std::string_view> word_;
  std::optional<Key> lowest_;
  std::shared_ptr<const DecodedBlock> block_;
  std::span<const DictEntry> rest_;
  bool read_failed_ = false;
};

}  // namespace qx::spell
