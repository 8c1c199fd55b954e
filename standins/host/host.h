// A stand-in for the program that loads drivers: it provides `HostServices`, and watches how they
// are used. See driver.h for calling a driver through it.
//
//   host::Host host(host::MemoryMode::kHandle);
//   ... open, use and close a driver ...
//   EXPECT_EQ(host.Problems(), "");
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "quarrix/host_services.h"
#include "standins/host/heap.h"
#include "standins/host/loader.h"
#include "support/kit/host_memory.h"

namespace qx::host {

// A name under which both PDXDRV and ODBCDRV give long texts their full width.
inline constexpr std::string_view kDefaultProduct = "KELVO_NOTEBOOK";

// Must outlive all that uses it. Hosts are for one thread at a time.
class Host {
 public:
  // The entries of `HostServices` take no context, so each living host has a set of its own.
  static constexpr size_t kMaxHosts = 8;

  // Throws std::length_error if kMaxHosts hosts exist already.
  explicit Host(MemoryMode mode = MemoryMode::kFixed, std::string_view product = kDefaultProduct);
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  ~Host();

  // The record that modules are given. A test may alter it to see how they take that.
  HostServices& services() { return services_; }

  // The same memory for the host's own use: these allocations are neither counted nor made to fail.
  HostMemory memory() const { return HostMemory(own_services_); }

  // Makes the nth allocation from now fail (1 is the next), and only that one. 0 calls it off.
  void FailAllocation(size_t nth);

  // Whether that allocation was reached.
  bool allocation_failed() const { return allocation_failed_; }

  // The calls of Alloc and AllocFixed so far.
  size_t allocation_count() const { return allocation_count_; }

  // Makes LoadDriver answer `name` with a table or a function of this program.
  template <typename Entry>
  void ProvideModule(std::string_view name, Entry* entry) {
    loader_.Substitute(name, reinterpret_cast<uintptr_t>(entry));
  }

  // Makes LoadDriver fail for `name`.
  void WithholdModule(std::string_view name) { loader_.Substitute(name, std::nullopt); }

  size_t block_count() const { return heap_.block_count(); }

  // The kind that a block was allocated with, and the kind that a module locked it with last; -1
  // for a block that is not allocated now, and for a kind not given yet.
  int16_t AllocationKind(HostRef block) const { return heap_.AllocationKind(block); }
  int16_t LockKind(HostRef block) const { return heap_.LockKind(block); }
  size_t load_count() const { return loader_.load_count(); }

  // A line for each misuse of the services so far, each block still allocated and each module still
  // loaded. Empty when all is well.
  std::string Problems() const { return heap_.Problems() + loader_.Problems(); }

 private:
  template <size_t kSeat>
  struct Entries;

  // Counts an allocation, and tells whether it may go ahead.
  bool AdmitAllocation();

  Heap heap_;
  Loader loader_;
  std::string product_;
  std::string path_;
  size_t seat_;
  HostServices services_ = {};
  HostServices own_services_ = {};
  size_t allocation_count_ = 0;
  size_t failing_allocation_ = 0;
  bool allocation_failed_ = false;
};

}  // namespace qx::host
