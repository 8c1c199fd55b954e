// The names of a table's files. PxMakeFileName, which builds them, is in engine.h.

#pragma once

#include <string>
#include <string_view>

#include "paradox/engine/result.h"

namespace qx::paradox {

constexpr std::string_view kTableExtension = "DB";
constexpr std::string_view kIndexExtension = "PX";
constexpr std::string_view kMemoExtension = "MB";
constexpr std::string_view kLockExtension = "LCK";

// PxMakeFileName, as a value.
PxResult<std::string> FileNameOf(std::string_view path, std::string_view extension);

bool HasExtension(std::string_view path);

// The lock file of the table at `path`. Its name is in upper case, its directory as given.
std::string LockFileNameOf(std::string_view path);

}  // namespace qx::paradox
