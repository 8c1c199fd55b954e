/*
 * Sorts the settings that a macro has typed into a dialog. The typed keys are cut into settings,
 * each filed under the index of the element that its first key finds, and then joined again in
 * index order.
 */
#include "translator/engine/dialog_order.h"

#include <map>
#include <string>

namespace qx::translator {
namespace {

// How many bytes of `keys` make up the setting that begins with a key of `element`.
size_t SettingLength(MenuTree& menus, const MenuElement& element, std::string_view keys) {
  // The first key always counts. One more byte counts if it is a box's choice or a switch's state,
  // and then any buffer letters that follow: key, state and two letters make 4.
  size_t length = 1;
  if (keys.size() > 1 && !element.commands.empty()) {
    const CommandNode& command = element.commands.front();
    const Menu* box = menus.EnteredBy(&command);
    const bool has_choice = box != nullptr && box->kind == MenuKind::kComboBox;
    if (has_choice || (IsSwitch(command.code) && IsStateDigit(keys[1]))) ++length;
  }
  while (length < keys.size() && XlIsBufferLetter(keys[length])) ++length;
  return length;
}

}  // namespace

void XlCanonicalDialogPath(TranslationContext& ctx) {
  const size_t mark = ctx.path.dialog_mark().value_or(0);
  if (ctx.path.size() < kShortestCommand || mark == 0 || ctx.menu == nullptr) return;
  // Inside a box the keys still belong to the dialog around it.
  const Menu* dialog = ctx.menu->IsBox() ? ctx.menu->parent : ctx.menu;
  if (dialog == nullptr || dialog->elements.empty()) return;

  std::map<size_t, std::string_view> setting_of_element;
  for (std::string_view keys = ctx.path.dialog_part(); !keys.empty();) {
    const std::optional<size_t> index = dialog->Find(keys.front());
    if (!index) break;
    const size_t length = SettingLength(ctx.translation.menus, dialog->elements[*index], keys);
    // A later setting overwrites an earlier one: settings for elements 2, 0 and 2 come out as that
    // of 0 and the second of 2.
    setting_of_element[*index] = keys.substr(0, length);
    keys.remove_prefix(length);
  }

  std::string ordered;
  for (const auto& [index, setting] : setting_of_element) ordered += setting;
  ctx.path.ReplaceFrom(mark, ordered);
}

}  // namespace qx::translator
