// Passwords and the block cipher of protected tables. The cipher's key stands in the table's
// header, so it keeps out programs that ask for the password and nobody else.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "paradox/engine/result.h"
#include "platform/bytes.h"

namespace qx::paradox {

constexpr size_t kMaxPasswordLength = 15;

// What a header keeps of the password. Both are 0 in a table that is not protected.
struct ProtectionWords {
  uint16_t key = 0;
  uint16_t check = 0;

  bool is_set() const { return key != 0 || check != 0; }
  bool operator==(const ProtectionWords&) const = default;
};

// PXE_WRONG_MODE for an empty password, PXE_BAD_ARGUMENT for one that is too long.
PxResult<ProtectionWords> PxDeriveKeys(std::string_view password);

// What PxSetPassword was last given; empty for none.
std::string_view CurrentPassword();

// The cipher works on chunks of this size, each by itself.
constexpr size_t kCipherChunkSize = 256;

// `source` is the block, or whole chunks from its start. `destination` is other memory of its size.
void PxEncryptBlock(ByteView source, ByteSpan destination, uint16_t key, uint32_t block_number);
void PxDecryptBlock(ByteView source, ByteSpan destination, uint16_t key, uint32_t block_number);

}  // namespace qx::paradox
