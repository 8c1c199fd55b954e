// The codes that word blocks are written in, each standing for a run of bytes.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"

namespace qx::spell {

class Fragments {
 public:
  // The texts lie one after another and then this many bytes of padding, so that this many bytes
  // can be copied at once from the start of any text.
  static constexpr size_t kCopyRoom = 16;

  // Where a code's text lies among the others.
  struct Piece {
    uint32_t offset = 0;
    uint32_t length = 0;
  };

  // A code's text as the spelling of blocks reads it: held in its eight bytes where it is short,
  // as most are, so that a code costs a single read of memory; else where it lies among the others.
  struct Spelling {
    static constexpr size_t kMostHeld = 7;
    static constexpr uint8_t kNotHeld = 0xFF;
    std::array<char, kMostHeld> held{};  // The text, where it is short enough.
    uint8_t length = kNotHeld;           // Of a text held; kNotHeld for one that is not.
  };
  static_assert(sizeof(Spelling) == sizeof(uint64_t));

  // Spells out every code. Gives nothing for tables that cannot be used: an impossible code width,
  // a text outside its table, or a composite that contains itself or is absurdly long.
  static std::optional<Fragments> Load(int code_bits, ByteView texts, ByteView offsets,
                                       ByteView lengths);

  int code_bits() const { return code_bits_; }

  // Nothing for a code that the tables do not reach.
  std::optional<std::string_view> Text(size_t code) const {
    if (code >= pieces_.size()) return std::nullopt;
    return std::string_view(texts_.data() + pieces_[code].offset, pieces_[code].length);
  }

  // By code, for those that the tables reach.
  std::span<const Piece> pieces() const { return pieces_; }
  // By code, as many as pieces().
  std::span<const Spelling> spellings() const { return spellings_; }
  const char* texts() const { return texts_.data(); }
  // The length of the longest text.
  size_t longest() const { return longest_; }

 private:
  Fragments(int code_bits, const std::vector<std::string>& texts);

  int code_bits_;
  std::string texts_;
  std::vector<Piece> pieces_;
  std::vector<Spelling> spellings_;
  size_t longest_ = 0;
};

}  // namespace qx::spell
