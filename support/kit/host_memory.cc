#include "support/kit/host_memory.h"

#include <algorithm>

#include "support/kit/common_slots.h"

namespace qx {
namespace {

// The host's entries take 32-bit sizes.
bool HostCanCount(size_t size) { return size <= UINT32_MAX; }

template <typename Block>
Block OrThrow(Block block) {
  if (!block) throw std::bad_alloc();
  return block;
}

}  // namespace

std::string_view HostMemory::Text(HostRef ref) const { return TextOrEmpty(Lock<const char>(ref)); }

std::span<const int16_t> HostMemory::Items(HostRef list) const {
  const int16_t* count = Lock<const int16_t>(list);
  if (count == nullptr || *count <= 0) return {};
  return {count + 1, static_cast<size_t>(*count)};
}

HostBlock HostBlock::Allocate(const HostServices& host, size_t size, int16_t kind) {
  return OrThrow(TryAllocate(host, size, kind));
}

HostBlock HostBlock::TryAllocate(const HostServices& host, size_t size, int16_t kind) noexcept {
  if (!HostCanCount(size)) return HostBlock(host);
  HostBlock block = Adopt(host, host.Alloc(static_cast<uint32_t>(size), kind), size, kind);
  // A block that the host cannot lock is of no use.
  if (!block) block.Reset();
  return block;
}

HostBlock HostBlock::CopyText(const HostServices& host, std::string_view text, int16_t kind) {
  return OrThrow(TryCopyText(host, text, kind));
}

HostBlock HostBlock::TryCopyText(const HostServices& host, std::string_view text,
                                 int16_t kind) noexcept {
  HostBlock block = TryAllocate(host, text.size() + 1, kind);
  if (block) *std::ranges::copy(text, block.data<char>()).out = '\0';
  return block;
}

HostBlock HostBlock::Adopt(const HostServices& host, HostRef ref, size_t size,
                           int16_t kind) noexcept {
  HostBlock block(host);
  if (ref == host.null_ref) return block;
  block.ref_ = ref;
  block.data_ = HostMemory(host).Lock(ref, kind);
  block.size_ = static_cast<uint32_t>(size);
  return block;
}

HostBlock::HostBlock(HostBlock&& other) noexcept : HostBlock(*other.host_) {
  *this = std::move(other);
}

HostBlock& HostBlock::operator=(HostBlock&& other) noexcept {
  if (this == &other) return *this;
  Reset();
  host_ = other.host_;
  data_ = other.data_;
  size_ = other.size_;
  ref_ = other.Release();
  return *this;
}

bool HostBlock::Reset() noexcept {
  if (ref_ == host_->null_ref) return true;
  const uint32_t size = size_;
  return host_->Free(Release(), size) != 0;
}

HostRef HostBlock::Release() noexcept {
  data_ = nullptr;
  size_ = 0;
  return std::exchange(ref_, host_->null_ref);
}

FixedBlock FixedBlock::Allocate(const HostServices& host, size_t size) {
  return OrThrow(TryAllocate(host, size));
}

FixedBlock FixedBlock::TryAllocate(const HostServices& host, size_t size) noexcept {
  if (!HostCanCount(size)) return {};
  return Adopt(host, host.AllocFixed(static_cast<uint32_t>(size)), size);
}

FixedBlock FixedBlock::Adopt(const HostServices& host, void* data, size_t size) noexcept {
  FixedBlock block;
  if (data == nullptr) return block;
  block.host_ = &host;
  block.data_ = data;
  block.size_ = static_cast<uint32_t>(size);
  return block;
}

FixedBlock& FixedBlock::operator=(FixedBlock&& other) noexcept {
  if (this == &other) return *this;
  Reset();
  host_ = other.host_;
  size_ = other.size_;
  data_ = other.Release();
  return *this;
}

bool FixedBlock::Reset() noexcept {
  if (data_ == nullptr) return true;
  const uint32_t size = size_;
  return host_->FreeFixed(Release(), size) != 0;
}

void* FixedBlock::Release() noexcept {
  size_ = 0;
  return std::exchange(data_, nullptr);
}

void* HostResource::do_allocate(size_t size, size_t alignment) {
  if (alignment > alignof(std::max_align_t)) throw std::bad_alloc();
  return FixedBlock::Allocate(*host_, size).Release();
}

void HostResource::do_deallocate(void* data, size_t size, size_t /*alignment*/) {
  FixedBlock::Adopt(*host_, data, size).Reset();
}

bool HostResource::do_is_equal(const std::pmr::memory_resource& other) const noexcept {
  return this == &other;
}

}  // namespace qx
