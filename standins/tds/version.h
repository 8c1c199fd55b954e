// The versions of TDS that the server speaks. A client's first message tells which it chose.

#pragma once

#include <cstdint>

namespace qx::tds {

// In order: each later 7.x version keeps what the earlier ones added. 7.1 gives texts a collation,
// and 7.2 widens counts and line numbers and puts headers before a batch.
enum class Version : uint8_t { k42, k70, k71, k72, k73, k74 };

}  // namespace qx::tds
