#include "standins/host/heap.h"

#include <algorithm>
#include <map>
#include <utility>

namespace qx::host {
namespace {

std::string Describe(size_t serial, uint32_t size) {
  return "block " + std::to_string(serial) + " of " + std::to_string(size) + " bytes";
}

}  // namespace

HostRef Heap::Alloc(uint32_t size, int16_t kind) {
  Block block = NewBlock(size);
  if (!block.data) return null_ref();
  block.allocation_kind = kind;
  const HostRef ref = mode_ == MemoryMode::kFixed ? reinterpret_cast<HostRef>(block.data.get())
                                                  : kNullHandle + block.serial;
  BlocksOfRefs().emplace(ref, std::move(block));
  return ref;
}

bool Heap::Free(HostRef ref, uint32_t size) { return Remove(BlocksOfRefs(), ref, size); }

void* Heap::LockOfNoBlock(HostRef ref) {
  if (mode_ == MemoryMode::kFixed) return reinterpret_cast<void*>(ref);
  if (ref != kNullHandle) faults_ += "locked " + std::to_string(ref) + ", which is no block\n";
  return nullptr;
}

int16_t Heap::AllocationKind(HostRef ref) const {
  const Block* block = Find(ref);
  return block != nullptr ? block->allocation_kind : kNoKind;
}

int16_t Heap::LockKind(HostRef ref) const {
  const Block* block = Find(ref);
  return block != nullptr ? block->lock_kind : kNoKind;
}

Heap::Block* Heap::Find(HostRef ref, Recent& recent) {
  Blocks& blocks = BlocksOfRefs();
  const auto found = blocks.find(ref);
  if (found == blocks.end()) return nullptr;
  recent = {ref, &found->second};
  return recent.block;
}

const Heap::Block* Heap::Find(HostRef ref) const {
  const Blocks& blocks = BlocksOfRefs();
  const auto found = blocks.find(ref);
  return found != blocks.end() ? &found->second : nullptr;
}

void* Heap::AllocFixed(uint32_t size) {
  Block block = NewBlock(size);
  void* data = block.data.get();
  if (data != nullptr) by_address_.emplace(reinterpret_cast<uintptr_t>(data), std::move(block));
  return data;
}

bool Heap::FreeFixed(void* data, uint32_t size) {
  return Remove(by_address_, reinterpret_cast<uintptr_t>(data), size);
}

std::string Heap::Problems() const {
  std::map<size_t, uint32_t> sizes_by_serial;
  for (const Blocks* blocks : {&by_address_, &by_handle_}) {
    for (const auto& [key, block] : *blocks) sizes_by_serial[block.serial] = block.size;
  }
  std::string lines = faults_;
  for (const auto& [serial, size] : sizes_by_serial) {
    lines += Describe(serial, size) + " is still allocated\n";
  }
  return lines;
}

Heap::Block Heap::NewBlock(uint32_t size) {
  Block block = {.size = size, .serial = ++serial_};
  // An empty block needs an address of its own too.
  if (size <= kMaxAllocation) block.data.reset(std::malloc(std::max<size_t>(size, 1)));
  return block;
}

bool Heap::Remove(Blocks& blocks, uintptr_t key, uint32_t size) {
  const auto found = blocks.find(key);
  if (found == blocks.end()) {
    faults_ += "freed " + std::to_string(size) + " bytes that are no block\n";
    return false;
  }
  const Block& block = found->second;
  if (block.size != size) {
    faults_ += "freed " + Describe(block.serial, block.size) + " as " + std::to_string(size) + "\n";
    return false;
  }
  Recent& recent = recent_[RecentIndex(key)];
  if (recent.block == &found->second) recent = {};
  blocks.erase(found);
  return true;
}

}  // namespace qx::host
