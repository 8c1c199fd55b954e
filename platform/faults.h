// The one place where tests make the disk misbehave, unknown to the components.
// tests/common/faults.h has a ready-made injector.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/result.h"

namespace qx::platform {

// kWrite includes truncating and reserving; kRename includes replacing.
enum class FileOperation : uint8_t { kRead, kWrite, kSync, kRename, kClose };

class FaultInjector {
 public:
  virtual ~FaultInjector();

  // Asked before each operation on the file with this full DOS path (for a rename, the old one).
  // An error is reported in place of doing it, except that a file is closed all the same.
  virtual Status Before(FileOperation operation, std::string_view path) = 0;

  // Asked before a file takes `wanted` more bytes of the disk; gives how many it may have.
  virtual uint64_t TakeSpace(uint64_t wanted) = 0;
};

// Installs an injector for the whole process, or none for null, and gives the one before.
FaultInjector* SetFaultInjector(FaultInjector* injector);

}  // namespace qx::platform
