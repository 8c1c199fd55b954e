/*
 * Looks up defines by name, fills the model's control sequences from them, and makes paths
 * readable for the log. The sequences are copies, so a define added later changes them only if
 * XlSetControlSequences runs again.
 */
#include "translator/model/model.h"

#include <algorithm>

#include "translator/base/messages.h"
#include "translator/base/text.h"

namespace qx::translator {

ModelText Model::DefineValue(std::string_view name) const {
  for (const DefineNode& define : defines) {
    if (XlSameText(define.name, name)) return define.value;
  }
  return std::nullopt;
}

void Model::XlSetControlSequences() {
  // A define with an empty value still wins, since value_or turns to the standard message only
  // when no define has the name.
  const auto sequence = [this](std::string_view name, Message standard) {
    return DefineValue(name).value_or(XlMessageText(standard));
  };
  sequences = {.clear_edit = sequence("ClearEditSeq", Message::kClearEditSeq),
               .clear_menu = sequence("ClearMenuSeq", Message::kClearMenuSeq),
               .clear_menu_count = sequence("ClearMenuCntSeq", Message::kClearMenuCntSeq),
               .cancel = sequence("CancelSeq", Message::kCancelSeq),
               .replace = sequence("ReplaceSeq", Message::kReplaceSeq),
               .backup = sequence("BackupSeq", Message::kBackupSeq)};
}

std::string ShownPath(std::string_view path) {
  std::string shown(path);
  std::ranges::replace(shown, kMenuKeyByte, '/');
  return shown;
}

}  // namespace qx::translator
