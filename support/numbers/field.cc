/*
 * Collects characters up to the width and keeps counting beyond it, so that Finish can tell from
 * room() whether the text was cut and must be refused.
 */
#include "support/numbers/field.h"

#include <algorithm>

namespace qx {

void FieldWriter::Put(char c) {
  if (room() > 0) text_.chars_[text_.size_++] = c;
  ++length_;
}

void FieldWriter::Put(std::string_view text) {
  for (const char c : text) Put(c);
}

void FieldWriter::Repeat(char c, int count) {
  for (int i = 0; i < count; ++i) Put(c);
}

NumText FieldWriter::Finish(NumResult result) {
  if (room() < 0 || format_.width() == 0) return Refuse();
  if (format_.align_right()) {
    char* const first = text_.chars_.data();
    const int written = length_;
    // The blanks are added behind and then rotated to the front: 42 at width 5 gets three.
    Repeat(' ', room());
    std::rotate(first, first + written, first + length_);
  }
  text_.result_ = result;
  return text_;
}

NumText FieldWriter::Refuse() {
  text_.size_ = static_cast<size_t>(format_.width());
  std::fill_n(text_.chars_.begin(), text_.size_, '*');
  text_.result_ = NumResult::kInvalid;
  return text_;
}

}  // namespace qx
