// Locks on the files of a table. PxLockFile, which takes and releases them, is in engine.h.

#pragma once

#include <string_view>

namespace qx::paradox {

// PxLockFile for the engine's own needs. PXE_NOT_STARTED says that there is no lock to take and
// none to release afterwards: the engine is not started, or this user has the lock already.
int PxLockTableFile(std::string_view path, std::string_view extension, int action, int kind);

}  // namespace qx::paradox
