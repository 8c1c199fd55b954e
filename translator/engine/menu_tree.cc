/*
 * Makes a worksheet's own copy of the menus, puts its keys into lower case and indexes it by
 * folded name. Menus are handed out as pointers into that copy, so the list must not grow or move
 * once the index is built. Keys are compared exactly, so a caller has to pass them in lower case.
 */
#include "translator/engine/menu_tree.h"

#include <algorithm>

#include "translator/base/text.h"

namespace qx::translator {
namespace {

void LowerEachByte(std::string& keys) { std::ranges::transform(keys, keys.begin(), XlLowerChar); }

}  // namespace

bool Answers(const MenuElement& element, char key) {
  // 0 means no key, as for an empty path, and must not match anything.
  if (key == '\0') return false;
  return element.hot_key() == key ||
         (element.set_keys && element.set_keys->find(key) != std::string::npos);
}

std::optional<size_t> Menu::Find(char key) const {
  for (size_t index = 0; index < elements.size(); ++index) {
    if (Answers(elements[index], key)) return index;
  }
  return std::nullopt;
}

MenuTree::MenuTree(const Model& model) {
  for (const MenuNode& node : model.menus) menus_.push_back({node});
  // A second loop, because adding to the vector can move the menus and leave earlier pointers
  // dangling.
  for (Menu& menu : menus_) {
    // Of several menus with the same folded name, the first is kept.
    by_folded_name_.try_emplace(XlFoldString(menu.name), &menu);
    for (MenuElement& element : menu.elements) {
      LowerEachByte(element.hot_key_text);
      if (element.set_keys) LowerEachByte(*element.set_keys);
    }
  }
}

Menu* MenuTree::Find(std::string_view name) {
  const auto entry = by_folded_name_.find(XlFoldString(name));
  return entry == by_folded_name_.end() ? nullptr : entry->second;
}

Menu* MenuTree::EnteredBy(const CommandNode* command) {
  if (command == nullptr || command->code != ModelCode::kSub) return nullptr;
  const ModelText name = command->Text(0);
  return name ? Find(*name) : nullptr;
}

void MenuTree::ResetCurrentValues() {
  for (Menu& menu : menus_) menu.current_value = menu.default_value;
}

}  // namespace qx::translator
