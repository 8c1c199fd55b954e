// What stands behind an open File.
#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "platform/faults.h"
#include "platform/file.h"
#include "platform/internal/location.h"
#include "platform/internal/locks.h"
#include "platform/internal/posix.h"

namespace qx::platform {

struct File::State {
  ~State() {
    if (descriptor.is_open()) internal::ReleaseAllLocks(descriptor);
  }

  bool may_read() const { return (marks & internal::kReads) != 0; }
  bool may_write() const { return (marks & internal::kWrites) != 0; }

  // What the fault injector, if there is one, has to say to an operation.
  Status InjectedFault(FileOperation operation) const;

  // Whether the path still leads to this file, and not to another or none.
  bool HasItsName() const;
  bool HasItsName(const internal::NativeInfo& named) const;  // `named` is what the path leads to.

  internal::Descriptor descriptor;
  // The descriptor as it was described when opened, if it was. Its device and inode stay true for
  // as long as it is open.
  std::optional<internal::NativeInfo> described;
  internal::Location location;
  internal::ShareMarks marks = 0;
  bool takes_turns = true;  // internal::TakesTurns(descriptor), asked once.

  // A standard handle uses the system's position, which it shares with others, and never closes.
  bool is_standard = false;
  bool name_needs_sync = false;
  uint64_t position = 0;
  uint64_t reserved_size = 0;

  // From offset to length. The system would let one handle lock a byte twice.
  std::map<uint32_t, uint32_t> locked_regions;
};

namespace internal {

FaultInjector* CurrentFaultInjector();

// Opens or, with `if_exists`, creates a file, and claims its share mode.
Result<std::unique_ptr<File::State>> OpenFileState(std::string_view path, Access access,
                                                   Share share,
                                                   std::optional<IfExists> if_exists = {},
                                                   Spelling spelling = Spelling::kUpperCase);

}  // namespace internal
}  // namespace qx::platform
