// Opening files by the OPEN_* flags of quarrix/system_services.h, and the handles that result.
#pragma once

#include <cstdint>

#include "platform/file.h"
#include "platform/result.h"
#include "quarrix/system_services.h"

namespace qx::services {

// Opens exactly `path`, or for null the standard handle that the access numbers.
platform::Result<SvcFileHandle> SvcFileOpenCore(const char* path, uint16_t flags);

// The same, except that a bare name is first tried beside `host_path`, unless that is null, and
// then looked for in the current directory and along PATH.
platform::Result<SvcFileHandle> OpenWithSearch(const char* name, uint16_t flags,
                                               const char* host_path);

// For a bad handle this is a closed file, on which every operation fails.
platform::File& FileOf(SvcFileHandle handle);

// `flag` is one of FILE_IS_*.
bool HasFlag(SvcFileHandle handle, uint16_t flag);

platform::Status CloseFile(SvcFileHandle handle);

}  // namespace qx::services
