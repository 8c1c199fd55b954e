// Reading and owning host memory, alike in fixed mode and in handle mode.
//
// The owners remember their block's size and give it back with it. Allocating throws std::bad_alloc
// when the host has no memory, which the guard of the slot turns into its answer; where a driver
// must carry on instead, there is a `Try` form. The `HostServices` must outlive all of these.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <new>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "quarrix/host_services.h"
#include "quarrix/values.h"

namespace qx {

// Turns references into what they name. Cheap to make and to copy. The null value reads as a null
// pointer or as empty.
class HostMemory {
 public:
  explicit HostMemory(const HostServices& host) : host_(&host) {}

  const HostServices& host() const { return *host_; }
  HostRef null() const { return host_->null_ref; }
  bool IsNull(HostRef ref) const { return ref == null(); }

  // The address stays valid until the block is freed.
  template <typename T = void>
  T* Lock(HostRef ref, int16_t kind = 0) const {
    return IsNull(ref) ? nullptr : static_cast<T*>(host_->Lock(ref, kind));
  }

  template <typename T>
  std::span<T> Array(HostRef ref, size_t count) const {
    T* first = Lock<T>(ref);
    return first != nullptr ? std::span<T>(first, count) : std::span<T>();
  }

  // A NUL-terminated text.
  std::string_view Text(HostRef ref) const;

  // The `length` bytes of a text or a byte string.
  std::string_view Text(const BufferValue& value) const {
    const std::span<const char> bytes = Array<const char>(value.ref, value.length);
    return {bytes.data(), bytes.size()};
  }

  // The indexes of an `ItemList`.
  std::span<const int16_t> Items(HostRef list) const;

 private:
  const HostServices* host_;
};

// Owns a block of bytes from `Alloc`, or none. There is no default constructor, because only the
// host knows what "none" is.
class HostBlock {
 public:
  // Holds no block.
  explicit HostBlock(const HostServices& host) : host_(&host), ref_(host.null_ref) {}

  // The bytes are not zeroed. The block is locked with the kind that it is allocated with.
  static HostBlock Allocate(const HostServices& host, size_t size, int16_t kind = 0);

  // The same, but holds no block if the host has no memory.
  static HostBlock TryAllocate(const HostServices& host, size_t size, int16_t kind = 0) noexcept;

  // A copy of `text` with a NUL after it.
  static HostBlock CopyText(const HostServices& host, std::string_view text, int16_t kind = 0);
  static HostBlock TryCopyText(const HostServices& host, std::string_view text,
                               int16_t kind = 0) noexcept;

  // Takes back a block that was given up with Release, locking it with `kind`. The null value gives
  // no block.
  static HostBlock Adopt(const HostServices& host, HostRef ref, size_t size,
                         int16_t kind = 0) noexcept;

  HostBlock(HostBlock&& other) noexcept;
  HostBlock& operator=(HostBlock&& other) noexcept;
  ~HostBlock() { Reset(); }

  explicit operator bool() const { return data_ != nullptr; }
  HostRef ref() const { return ref_; }  // The null value without a block.
  size_t size() const { return size_; }

  template <typename T = void>
  T* data() const {
    return static_cast<T*>(data_);
  }

  // Frees the block now. False if the host refuses; the block is let go all the same.
  bool Reset() noexcept;

  // Gives the block up without freeing it, for a record that the host keeps.
  [[nodiscard]] HostRef Release() noexcept;

 private:
  const HostServices* host_;
  HostRef ref_;
  void* data_ = nullptr;
  uint32_t size_ = 0;
};

// Owns an array of plain records in host memory, or none.
template <typename T>
class HostArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit HostArray(const HostServices& host) : block_(host) {}

  // `count` copies of `value`. A record that has a `HostRef` needs the null value in it, not 0.
  HostArray(const HostServices& host, size_t count, const T& value = {}, int16_t kind = 0)
      : block_(HostBlock::Allocate(host, BytesOf(count), kind)) {
    std::uninitialized_fill_n(begin(), count, value);
  }

  static HostArray Adopt(const HostServices& host, HostRef ref, size_t count) {
    HostArray array(host);
    array.block_ = HostBlock::Adopt(host, ref, BytesOf(count));
    return array;
  }

  HostRef ref() const { return block_.ref(); }
  size_t size() const { return block_.size() / sizeof(T); }
  T* begin() const { return block_.data<T>(); }
  T* end() const { return begin() + size(); }
  T& operator[](size_t index) const { return std::span<T>(begin(), size())[index]; }

  bool Reset() noexcept { return block_.Reset(); }
  [[nodiscard]] HostRef Release() noexcept { return block_.Release(); }

 private:
  static size_t BytesOf(size_t count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    return count * sizeof(T);
  }

  HostBlock block_;
};

// Owns a C++ object that lives in host memory, or none: the way to keep state between calls.
//
//   auto state = HostBox<Connection>::Make(host, name);   // Opening; a failure frees it.
//   db.block = state.Release();
//   HostMemory(host).Lock<Connection>(db.block)->...      // In every later call.
//   HostBox<Connection>::Take(host, db.block);            // Closing.
template <typename T>
class HostBox {
 public:
  explicit HostBox(const HostServices& host) : block_(host) {}

  template <typename... Args>
  static HostBox Make(const HostServices& host, Args&&... args) {
    return MakeOfKind(host, /*kind=*/0, std::forward<Args>(args)...);
  }

  template <typename... Args>
  static HostBox MakeOfKind(const HostServices& host, int16_t kind, Args&&... args) {
    static_assert(alignof(T) <= alignof(std::max_align_t));
    HostBlock block = HostBlock::Allocate(host, sizeof(T), kind);
    ::new (block.data()) T(std::forward<Args>(args)...);
    return HostBox(std::move(block));
  }

  // Takes back the object that `ref` names, if any, and leaves the null value there.
  static HostBox Take(const HostServices& host, HostRef& ref) noexcept {
    return HostBox(HostBlock::Adopt(host, std::exchange(ref, host.null_ref), sizeof(T)));
  }

  HostBox(HostBox&& other) noexcept = default;
  HostBox& operator=(HostBox&& other) noexcept {
    HostBlock taken = std::move(other.block_);
    Reset();
    block_ = std::move(taken);
    return *this;
  }
  ~HostBox() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(block_); }
  HostRef ref() const { return block_.ref(); }
  T* get() const { return block_.data<T>(); }
  T& operator*() const { return *get(); }
  T* operator->() const { return get(); }

  // Destroys the object and frees its block now. False if the host refuses the block.
  bool Reset() noexcept {
    if (block_) std::destroy_at(get());
    return block_.Reset();
  }

  [[nodiscard]] HostRef Release() noexcept { return block_.Release(); }

 private:
  explicit HostBox(HostBlock block) : block_(std::move(block)) {}

  HostBlock block_;
};

// Owns a block from `AllocFixed`, or none: memory that is named by its address in either mode.
class FixedBlock {
 public:
  FixedBlock() = default;

  // These three are as HostBlock's.
  static FixedBlock Allocate(const HostServices& host, size_t size);
  static FixedBlock TryAllocate(const HostServices& host, size_t size) noexcept;
  static FixedBlock Adopt(const HostServices& host, void* data, size_t size) noexcept;

  FixedBlock(FixedBlock&& other) noexcept { *this = std::move(other); }
  FixedBlock& operator=(FixedBlock&& other) noexcept;
  ~FixedBlock() { Reset(); }

  explicit operator bool() const { return data_ != nullptr; }
  size_t size() const { return size_; }

  template <typename T = void>
  T* data() const {
    return static_cast<T*>(data_);
  }

  bool Reset() noexcept;
  [[nodiscard]] void* Release() noexcept;

 private:
  const HostServices* host_ = nullptr;
  void* data_ = nullptr;
  uint32_t size_ = 0;
};

// Lets std::pmr containers live in the host's fixed memory. It must outlive them, so declare it
// before them in the state that holds both.
class HostResource final : public std::pmr::memory_resource {
 public:
  explicit HostResource(const HostServices& host) : host_(&host) {}

 private:
  void* do_allocate(size_t size, size_t alignment) override;
  void do_deallocate(void* data, size_t size, size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override;

  const HostServices* host_;
};

}  // namespace qx
