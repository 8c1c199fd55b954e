// The fixed-width field into which numbers are written.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "support/numbers/format.h"
#include "support/numbers/result.h"

namespace qx {

// A formatted number, held in place. With kInvalid the text is the whole width of '*', which is
// empty for the invalid format.
class NumText {
 public:
  NumResult result() const { return result_; }
  bool ok() const { return result_ == NumResult::kDone; }
  std::string_view view() const { return {chars_.data(), size_}; }
  const char* c_str() const { return chars_.data(); }

 private:
  friend class FieldWriter;

  std::array<char, NumFormat::kMaxWidth + 1> chars_{};
  size_t size_ = 0;
  NumResult result_ = NumResult::kDone;
};

// Builds a NumText from left to right. Writing past the width is harmless; Finish reports it.
class FieldWriter {
 public:
  explicit FieldWriter(NumFormat format) : format_(format) {}

  // The number of characters that still fit, negative once there are too many.
  int room() const { return format_.width() - length_; }

  void Put(char c);
  void Put(std::string_view text);
  void Repeat(char c, int count);

  // The text, aligned as the format asks, or Refuse() when it does not fit or the width is 0.
  NumText Finish(NumResult result = NumResult::kDone);

  // The width filled with '*', with kInvalid.
  NumText Refuse();

 private:
  NumFormat format_;
  NumText text_;
  int length_ = 0;
};

}  // namespace qx
