#include "core/text/output.h"

#include <algorithm>

#include "platform/ascii.h"

namespace qx::core {

void Output::Put(std::string_view text) {
  if (!ok()) return;
  if (text.size() > room()) Fail(Outcome::kFull);
  size_ += text.copy(area_.data() + size_, room());
}

void Output::Truncate(size_t size) {
  size_ = std::min(size_, size);
  while (!marker_offsets_.empty() && marker_offsets_.back() >= size_) {
    marker_offsets_.pop_back();
    parameter_numbers_.pop_back();
  }
}

void Output::Finish() {
  if (room() == 0) return Fail(Outcome::kFull);
  area_[size_] = '\0';
}

void Output::Fail(Outcome outcome) {
  if (ok()) outcome_ = outcome;
}

void Output::FailInPattern(std::string_view pattern, int position) {
  Fail(Outcome::kTemplateError);
  if (outcome_ != Outcome::kTemplateError) return;
  error_position_ = position;
  if (room() > 0) size_ += pattern.copy(area_.data() + size_, room() - 1);
}

void Output::NoteValue(std::string_view value) {
  for (const unsigned char byte : value) value_bytes_[byte] = true;
}

bool Output::ValueHoldsSeparator() const {
  return size_ > 0 && !IsAsciiLetter(area_[0]) && value_bytes_[static_cast<uint8_t>(area_[0])];
}

void Output::NoteMarker(int16_t number) {
  marker_offsets_.push_back(size_);
  parameter_numbers_.push_back(number);
}

}  // namespace qx::core
