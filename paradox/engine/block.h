// One block of a table or an index, in memory: a six-byte head, then items of one size, packed.

#pragma once

#include <algorithm>
#include <optional>

#include "paradox/engine/header.h"
#include "platform/bytes.h"

namespace qx::paradox {

constexpr size_t kNextBlockOffset = 0;
constexpr size_t kPreviousBlockOffset = 2;
constexpr size_t kLastItemOffset = 4;

struct BlockHead {
  BlockNumber number = 0;
  BlockNumber next = 0;
  BlockNumber previous = 0;
  int count = 0;
};

// A block stores the offset of its last item, so an empty one has minus one item size there.
// Nothing if that offset is no item's.
inline std::optional<BlockHead> ParseBlockHead(BlockNumber number, ByteView bytes,
                                               const BlockLayout& layout) {
  const int used = ReadLe<int16_t>(bytes, kLastItemOffset) + layout.item_size;
  if (used < 0 || used > layout.block_size - kBlockHeadSize || used % layout.item_size != 0) {
    return std::nullopt;
  }
  return BlockHead{.number = number,
                   .next = ReadLe<uint16_t>(bytes, kNextBlockOffset),
                   .previous = ReadLe<uint16_t>(bytes, kPreviousBlockOffset),
                   .count = used / layout.item_size};
}

// A block to read, whose head has passed ParseBlockHead. It does not own the bytes.
class BlockView {
 public:
  BlockView(BlockNumber number, ByteSpan bytes, int item_size)
      : bytes_(bytes), item_size_(item_size), number_(number) {}

  BlockNumber number() const { return number_; }
  BlockNumber next() const { return ReadLe<uint16_t>(bytes_, kNextBlockOffset); }
  BlockNumber previous() const { return ReadLe<uint16_t>(bytes_, kPreviousBlockOffset); }
  int count() const { return ReadLe<int16_t>(bytes_, kLastItemOffset) / item_size_ + 1; }
  BlockHead head() const { return {number(), next(), previous(), count()}; }

  ByteView item(int index) const { return Items(index, index + 1); }

  // Whether `index` is below count(). A block in use needs no division for that, which a scan would
  // otherwise pay for each record.
  bool Holds(int index) const {
    const int last_offset = ReadLe<int16_t>(bytes_, kLastItemOffset);
    if (last_offset >= 0 && index >= 0) return int64_t{index} * item_size_ <= last_offset;
    return index < count();
  }

 protected:
  ByteSpan Items(int begin, int end) const {
    return bytes_.subspan(kBlockHeadSize + begin * item_size_, (end - begin) * item_size_);
  }

  ByteSpan bytes_;
  int item_size_;

 private:
  BlockNumber number_;
};

// A block to change. The place of an item that leaves keeps its bytes.
class Block : public BlockView {
 public:
  using BlockView::BlockView;

  ByteSpan mutable_item(int index) { return Items(index, index + 1); }

  void set_next(BlockNumber block) { WriteLe<uint16_t>(bytes_, kNextBlockOffset, block); }
  void set_previous(BlockNumber block) { WriteLe<uint16_t>(bytes_, kPreviousBlockOffset, block); }
  void set_count(int count) {
    WriteLe<int16_t>(bytes_, kLastItemOffset, static_cast<int16_t>((count - 1) * item_size_));
  }

  // Makes it an empty block without neighbours, and otherwise zero.
  void Clear() {
    std::ranges::fill(bytes_, std::byte{0});
    set_count(0);
  }

  // The block must have room.
  void Insert(int index, ByteView item) {
    CopyBytes(Items(index, count()), Items(index + 1, count() + 1));
    CopyBytes(item.first(item_size_), mutable_item(index));
    set_count(count() + 1);
  }

  void Remove(int index) {
    CopyBytes(Items(index + 1, count()), Items(index, count() - 1));
    set_count(count() - 1);
  }

  // Gives all items but the first `kept` to an empty block.
  void MoveTailTo(Block& empty, int kept) {
    const int moved = count() - kept;
    CopyBytes(Items(kept, count()), empty.Items(0, moved));
    empty.set_count(moved);
    set_count(kept);
  }

  // Both act on everything but the links.
  void CopyContentsFrom(const Block& other) { CopyBytes(other.Contents(), Contents()); }
  void SwapContentsWith(Block& other) { std::ranges::swap_ranges(Contents(), other.Contents()); }

 private:
  ByteSpan Contents() const { return bytes_.subspan(kLastItemOffset); }
};

}  // namespace qx::paradox
