// The codes that word blocks are written in, each standing for a run of bytes.

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"

namespace qx::spell {

class Fragments {
 public:
  // Spells out every code. Gives nothing for tables that cannot be used: an impossible code width,
  // a text outside its table, or a composite that contains itself or is absurdly long.
  static std::optional<Fragments> Load(int code_bits, ByteView texts, ByteView offsets,
                                       ByteView lengths);

  int code_bits() const { return code_bits_; }

  // Nothing for a code that the tables do not reach.
  std::optional<std::string_view> Text(size_t code) const {
    if (code >= texts_.size()) return std::nullopt;
    return texts_[code];
  }

 private:
  Fragments(int code_bits, std::vector<std::string> texts);

  int code_bits_;
  std::vector<std::string> texts_;
};

}  // namespace qx::spell
