#include "spell/dictionary/entry_stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

namespace qx::spell {
namespace {

// The code that begins `bit` bits into `block`, which has two bytes after the last whole code.
inline uint32_t CodeAt(const uint8_t* block, size_t bit, size_t code_bits, uint32_t code_mask) {
  const uint8_t* const at = block + bit / 8;
  const uint32_t three = uint32_t{at[0]} << 16 | uint32_t{at[1]} << 8 | at[2];
  return three >> (24 - code_bits - bit % 8) & code_mask;
}

// Copies a code's text to `out`, at most `most` bytes of it or kCopyRoom where that is more, which
// `out` must have room for, in a move or two of a fixed size, and gives the text's length. Most
// texts are held in their spelling, whose length byte lands past the text.
inline size_t CopyText(const Fragments::Spelling& spelling, const Fragments::Piece& piece,
                       const char* texts, char* out, size_t most) {
  if (spelling.length != Fragments::Spelling::kNotHeld) {
    std::memcpy(out, &spelling, sizeof(spelling));
    return spelling.length;
  }
  std::memcpy(out, texts + piece.offset, Fragments::kCopyRoom);
  if (piece.length > Fragments::kCopyRoom) {
    std::memcpy(out, texts + piece.offset, std::min<size_t>(piece.length, most));
  }
  return piece.length;
}

// Each code's text is copied in one move of a fixed size where it fits one, and the codes are read
// without a branch of their own: a block's entries need every code but the last, so there is no
// sense in taking them up as the entries need them. A bounded stream also ends once it holds
// kMaxStreamUsed bytes.
template <bool kBounded, bool kNoteCodes>
size_t SpellCodes(ByteView bytes, const Fragments& fragments, SpeltBlock& spelt) {
  const size_t code_bits = fragments.code_bits();
  const size_t codes = bytes.size() * 8 / code_bits;
  // Three bytes are read for each code, the last two of them possibly past the block.
  std::vector<uint8_t>& block = spelt.block;
  block.resize(bytes.size() + 2);
  std::memcpy(block.data(), bytes.data(), bytes.size());
  block[bytes.size()] = block[bytes.size() + 1] = 0;
  if constexpr (kNoteCodes) spelt.code_starts.resize(codes);

  const size_t most_per_code = std::max(fragments.longest(), Fragments::kCopyRoom);
  const size_t room =
      (kBounded ? kMaxStreamUsed + most_per_code : codes * most_per_code) + kStreamPadding;
  if (spelt.stream.size() < room) spelt.stream.resize(room);
  char* const stream = spelt.stream.data();
  const std::span<const Fragments::Piece> pieces = fragments.pieces();
  const Fragments::Spelling* const spellings = fragments.spellings().data();
  const char* const texts = fragments.texts();
  const uint32_t code_mask = (uint32_t{1} << code_bits) - 1;
  size_t used = 0;
  size_t number = 0;
  for (; number < codes; ++number) {
    const uint32_t code = CodeAt(block.data(), number * code_bits, code_bits, code_mask);
    if (code == kEndOfBlockCode || code >= pieces.size()) break;
    if constexpr (kNoteCodes) spelt.code_starts[number] = static_cast<uint32_t>(used);
    used += CopyText(spellings[code], pieces[code], texts, stream + used, SIZE_MAX);
    if constexpr (kBounded) {
      if (used >= kMaxStreamUsed) {
        ++number;
        break;
      }
    }
  }
  if constexpr (kNoteCodes) spelt.code_starts.resize(number);  // Those spelt out.
  std::memset(stream + used, 0, kStreamPadding);
  return used;
}

}  // namespace

// Only a block whose codes could spell out more than its entries can reach is bounded: long
// fragments in a large or damaged block would otherwise ask for memory by the hundred megabytes.
size_t SpellOut(ByteView bytes, const Fragments& fragments, SpeltBlock& spelt, bool note_codes) {
  const size_t codes = bytes.size() * 8 / fragments.code_bits();
  const bool bounded = codes * std::max(fragments.longest(), Fragments::kCopyRoom) > kMaxStreamUsed;
  if (note_codes) {
    return bounded ? SpellCodes<true, true>(bytes, fragments, spelt)
                   : SpellCodes<false, true>(bytes, fragments, spelt);
  }
  return bounded ? SpellCodes<true, false>(bytes, fragments, spelt)
                 : SpellCodes<false, false>(bytes, fragments, spelt);
}

void SpellPart(const uint8_t* block, const Fragments& fragments, size_t code, size_t in_code,
               size_t size, char* out) {
  const size_t code_bits = fragments.code_bits();
  const uint32_t code_mask = (uint32_t{1} << code_bits) - 1;
  const Fragments::Piece* const pieces = fragments.pieces().data();
  const char* const texts = fragments.texts();
  size_t bit = code * code_bits;
  size_t used = 0;
  // The first code from within its text; the texts' padding allows the move of kCopyRoom.
  if (size > 0) {
    const Fragments::Piece piece = pieces[CodeAt(block, bit, code_bits, code_mask)];
    bit += code_bits;
    const size_t length = std::min<size_t>(piece.length - in_code, size);
    std::memcpy(out, texts + piece.offset + in_code, Fragments::kCopyRoom);
    if (length > Fragments::kCopyRoom) std::memcpy(out, texts + piece.offset + in_code, length);
    used = length;
  }
  const Fragments::Spelling* const spellings = fragments.spellings().data();
  while (used < size) {
    const uint32_t next = CodeAt(block, bit, code_bits, code_mask);
    bit += code_bits;
    used += CopyText(spellings[next], pieces[next], texts, out + used, size - used);
  }
  std::memset(out + size, 0, kStreamPadding);
}

}  // namespace qx::spell
