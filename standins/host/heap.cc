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

HostRef Heap::Alloc(uint32_t size) {
  if (mode_ == MemoryMode::kFixed) return reinterpret_cast<HostRef>(AllocFixed(size));
  Block block = NewBlock(size);
  if (!block.data) return kNullHandle;
  const HostRef handle = kNullHandle + block.serial;
  by_handle_.emplace(handle, std::move(block));
  return handle;
}

bool Heap::Free(HostRef ref, uint32_t size) {
  return Remove(mode_ == MemoryMode::kFixed ? by_address_ : by_handle_, ref, size);
}

void* Heap::Lock(HostRef ref) {
  if (mode_ == MemoryMode::kFixed) return reinterpret_cast<void*>(ref);
  const auto found = by_handle_.find(ref);
  if (found != by_handle_.end()) return found->second.data.get();
  if (ref != kNullHandle) faults_ += "locked " + std::to_string(ref) + ", which is no block\n";
  return nullptr;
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
  blocks.erase(found);
  return true;
}

}  // namespace qx::host
