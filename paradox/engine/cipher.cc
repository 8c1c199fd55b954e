/*
 * Derives a table's two protection words from a password, and enciphers and deciphers blocks under
 * the first of them, the key. The check word takes no part in the cipher. Both words come out of
 * Scramble. ForEachByte hands the two directions the same offsets and masks, so that one undoes
 * the other. The current password is kept here too, but PxDeriveKeys does not consult it and works
 * on its argument.
 */
#include "paradox/engine/cipher.h"

#include <array>
#include <span>

#include "paradox/engine/cipher_tables.h"
#include "paradox/engine/codecs.h"
#include "paradox/engine/engine.h"
#include "platform/bytes.h"

namespace qx::paradox {
namespace {

using Chunk = std::array<uint8_t, kCipherChunkSize>;

// Has no terminator when all 15 characters are used, so it is read through PaddedText.
std::array<std::byte, kMaxPasswordLength> current_password = {};

// All sums are taken modulo 256.
uint8_t A(size_t index) { return kCipherTableA[index % kCipherChunkSize]; }
uint8_t B(size_t index) { return kCipherTableB[index % kCipherChunkSize]; }
uint8_t C(size_t index) { return kCipherTableC[index % kCipherChunkSize]; }

Chunk Scramble(const Chunk& source, uint8_t a_start, uint8_t order_start, uint8_t b_start,
               uint8_t c_start) {
  Chunk result = {};
  for (size_t i = 0; i < result.size(); ++i) {
    const uint8_t from = B(order_start + i);
    result[i] = A(a_start + from) ^ source[from] ^ B(b_start + i) ^ C(c_start + i);
  }
  return result;
}

uint16_t KeyWordOf(std::string_view password) {
  // The password is repeated over the chunk, except that a single character stands only twice.
  Chunk text = {};
  // The modulo needs at least one character, which PxDeriveKeys sees to. "abc" gives abcabc and so
  // on; "a" gives aa and then 254 zero bytes.
  const size_t filled = password.size() == 1 ? 2 : text.size();
  for (size_t i = 0; i < filled; ++i) text[i] = password[i % password.size()];

  const Chunk mixed = Scramble(text, text[0], text[3], text[1], text[2]);
  return ReadLe<uint16_t>(std::as_bytes(std::span(mixed)), 0);
}

uint16_t CheckWordOf(std::string_view password) {
  Chunk text = {};
  for (size_t i = 0; i < text.size(); ++i) {
    // Past the password, each byte depends on the one a password's length before it, so the text
    // has to be filled from the front.
    text[i] = i < password.size() ? password[i] : i ^ A(text[i - password.size()]);
  }
  const Chunk mixed = Scramble(text, text[0], text[255], text[20], text[40]);
  const ByteView words = std::as_bytes(std::span(mixed));
  uint16_t check = 0;
  for (size_t i = 0; i < words.size(); i += sizeof(uint16_t)) check ^= ReadLe<uint16_t>(words, i);
  return check;
}

// Calls `move(plain offset, enciphered offset, mask)` for every byte of a block.
template <typename Move>
void ForEachByte(size_t size, uint16_t key, uint32_t block_number, Move move) {
  const size_t key_high = key >> 8;
  const size_t key_low = key & 0xFF;
  for (size_t chunk = 0; chunk < size / kCipherChunkSize; ++chunk) {
    const size_t start = chunk * kCipherChunkSize;
    for (size_t plain = 0; plain < kCipherChunkSize; ++plain) {
      // Wraps modulo 256: where C gives 0, block 1 moves the byte to offset 255. Only the low byte
      // of the block number counts. Deciphering needs 256 different offsets per chunk, so table C
      // must hold each byte value once.
      const auto moved = static_cast<uint8_t>(C(plain) - block_number);
      const int mask = A(key_low + plain) ^ B(moved + key_high) ^ C(moved + chunk);
      move(start + plain, start + moved, static_cast<std::byte>(mask));
    }
  }
}

}  // namespace

PxResultCode PxSetPassword(const char* password) {
  const std::string_view text = password != nullptr ? password : "";
  if (password != nullptr && (text.empty() || text.size() > kMaxPasswordLength)) {
    return PXE_BAD_ARGUMENT;
  }
  // Null arrives as empty text and clears the password. A refused password has returned by now,
  // which leaves the last one in force.
  PxCopyPadded(text, current_password);
  return PXE_OK;
}

std::string_view CurrentPassword() { return PaddedText(current_password); }

PxResult<ProtectionWords> PxDeriveKeys(std::string_view password) {
  if (password.empty()) return PXE_WRONG_MODE;
  if (password.size() > kMaxPasswordLength) return PXE_BAD_ARGUMENT;
  return ProtectionWords{.key = KeyWordOf(password), .check = CheckWordOf(password)};
}

void PxEncryptBlock(ByteView source, ByteSpan destination, uint16_t key, uint32_t block_number) {
  ForEachByte(source.size(), key, block_number, [&](size_t plain, size_t moved, std::byte mask) {
    destination[moved] = source[plain] ^ mask;
  });
}

void PxDecryptBlock(ByteView source, ByteSpan destination, uint16_t key, uint32_t block_number) {
  ForEachByte(source.size(), key, block_number, [&](size_t plain, size_t moved, std::byte mask) {
    destination[plain] = source[moved] ^ mask;
  });
}

}  // namespace qx::paradox
