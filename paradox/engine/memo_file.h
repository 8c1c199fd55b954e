// The .MB file, which holds the memo and BLOB values that do not fit their fields. The engine only
// reads it, through PxGetBlobLength and PxReadBlob (engine.h).

#pragma once

#include <cstddef>
#include <string_view>

#include "paradox/engine/file_io.h"

namespace qx::paradox {

struct PxMemoState {
  File file;
  size_t block_size = 0;  // Of the header, and of a block that values share.
};

// Opens the memo file of the table at `path`, and checks its header.
PxResult<PxMemoState> PxOpenMemoFile(std::string_view path, int mode);

}  // namespace qx::paradox
