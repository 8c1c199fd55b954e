/*
 * Keeps the path's two positions valid through every edit. Whatever can shorten the text goes
 * through ReplaceFrom, which pulls both back behind the new end.
 */
#include "translator/engine/menu_path.h"

#include <algorithm>

namespace qx::translator {

bool MenuPath::Append(char byte) {
  if (size() == kMaxPathLength) return false;
  text_ += byte;
  return true;
}

// The produced count stays, so changing a state digit that was already seen does not make it new.
void MenuPath::ReplaceLast(char byte) {
  if (!empty()) text_.back() = byte;
}

void MenuPath::RemoveLast() {
  if (!empty()) ReplaceFrom(size() - 1, {});
}

bool MenuPath::RemoveLastUnproduced() {
  if (size() == produced_) return false;
  RemoveLast();
  return true;
}

void MenuPath::ReplaceFrom(size_t position, std::string_view tail) {
  text_.replace(position, std::string::npos, tail);
  produced_ = std::min(produced_, size());
  if (dialog_mark_ > size()) ClearDialogMark();
}

void MenuPath::Restart(std::string_view rest) {
  ReplaceFrom(0, rest);
  // ReplaceFrom only limits the count: with 5 bytes produced and a rest of 3 it would leave 3
  // marked as seen.
  produced_ = 0;
}

void MenuPath::SetDialogMark(size_t position) { dialog_mark_ = std::min(position, size()); }

std::string_view MenuPath::dialog_part() const {
  return std::string_view(text_).substr(dialog_mark_.value_or(0));
}

}  // namespace qx::translator
