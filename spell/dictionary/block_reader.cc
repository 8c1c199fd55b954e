#include "spell/dictionary/block_reader.h"

namespace qx::spell {

BlockReader::BlockReader(ByteView bytes, const Fragments& fragments, const BlockPlace& place,
                         std::string_view letters, size_t entries)
    : BlockReader(bytes, fragments) {
  position_ = std::min<size_t>(place.byte, bytes_.size());
  // The held bits are the last of the bytes taken, as the reader had them.
  for (size_t i = position_ - std::min<size_t>(position_, sizeof(held_)); i < position_; ++i) {
    held_ = held_ << 8 | std::to_integer<uint32_t>(bytes_[i]);
  }
  held_bits_ = place.held_bits;
  code_ = place.code;
  text_ = fragments.Text(code_).value_or(std::string_view());
  in_code_ = std::min<size_t>(place.in_code, text_.size());
  progress_.length = std::min(letters.size(), word_.size());
  std::copy_n(letters.begin(), progress_.length, word_.begin());
  progress_.capitals = place.capitals;
  entries_ = entries;
}

}  // namespace qx::spell
