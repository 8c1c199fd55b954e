// The product model's menus while macros walk them. Each worksheet gets a copy of its own, in which
// all keys are in lower case and each menu remembers how it was last entered.

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ascii.h"
#include "translator/model/model.h"

namespace qx::translator {

// The menu in which a macro stays when it leaves one of the dialogs under it by Esc.
inline constexpr std::string_view kGraphMenu = "GW_Graph";

// Whether `key` is the element's hot key or among its SetKeys.
bool Answers(const MenuElement& element, char key);

struct Menu : MenuNode {
  bool IsNamed(std::string_view other) const { return EqualsIgnoringCase(name, other); }

  // A box whose keys choose one of its elements.
  bool IsChoiceBox() const { return kind == MenuKind::kGroupBox || kind == MenuKind::kComboBox; }
  bool IsBox() const { return IsChoiceBox() || kind == MenuKind::kListBox; }
  bool IsDialogOrBox() const { return IsBox() || kind == MenuKind::kDialog; }

  // The index of the first element that answers `key`.
  std::optional<size_t> Find(char key) const;
  bool XlMenuHasKey(char key) const { return Find(key).has_value(); }

  // Null beyond the last.
  const MenuElement* ElementAt(size_t index) const {
    return index < elements.size() ? &elements[index] : nullptr;
  }

  Menu* parent = nullptr;
  size_t parent_element = 0;
};

class MenuTree {
 public:
  explicit MenuTree(const Model& model);
  MenuTree(const MenuTree&) = delete;
  MenuTree& operator=(const MenuTree&) = delete;

  size_t size() const { return menus_.size(); }

  // The first menu of that name, in any case, or null.
  Menu* Find(std::string_view name);

  // The menu that a "sub" command enters. Null for any other command, and for none.
  Menu* EnteredBy(const CommandNode* command);

  void ResetCurrentValues();

 private:
  std::vector<Menu> menus_;
  std::unordered_map<std::string, Menu*> by_folded_name_;
};

}  // namespace qx::translator
