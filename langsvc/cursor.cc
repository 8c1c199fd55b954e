/*
 * Walks a Cursor over text in runs of ASCII where it can. TakeAscii is the fast path, and Skip,
 * Last and the counted form of Rest turn to Take for the characters between the runs. Rest and
 * Last move copies, so the caller's cursor stays where it was.
 */
#include "langsvc/cursor.h"

namespace qx::langsvc {
namespace {

size_t ClsCountAscii(const char* text, size_t most, bool counted) {
  size_t count = 0;
  while (count < most && (IsAsciiByte(text[count]) || (counted && text[count] == 0))) ++count;
  return count;
}

}  // namespace

std::string_view Cursor::TakeAscii(size_t most) {
  // Wide text gets a limit of 0, since a byte in the ASCII range may be only half of a unit there.
  most = wide_ ? 0 : std::min({most, bytes_left_, characters_left_});
  const std::string_view run(position_, ClsCountAscii(position_, most, !terminated_));
  Advance(run.size(), run.size());
  return run;
}

size_t Cursor::Skip(size_t count) {
  size_t passed = TakeAscii(count).size();
  while (passed < count && !AtEnd()) {
    Take();
    ++passed;
    passed += TakeAscii(count - passed).size();
  }
  return passed;
}

std::string_view Cursor::Rest() const {
  if (terminated_ && !wide_) return position_;
  Cursor end = *this;
  if (wide_) {
    while (!end.AtEnd()) end.Advance(end.Ahead(kUnitSize).size(), 1);
  } else {
    end.Skip(kUnlimited);
  }
  return {position_, end.position_};
}

// LMBCS cannot be read backwards.
std::string_view Cursor::Last() const {
  Cursor text = *this;
  std::string_view last = Here();
  while (!text.AtEnd()) {
    const std::string_view run = text.TakeAscii();
    last = run.empty() ? text.Take() : run.substr(run.size() - 1);
  }
  return last;
}

}  // namespace qx::langsvc
