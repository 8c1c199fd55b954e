// The loaded models: the old release's menus and keywords, and the rules that turn what a macro
// does with them into the new language. docs/model-language.md gives the meaning of each field.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "translator/model/keywords.h"
#include "translator/model/model_tokens.h"

namespace qx::translator {

// An empty text is not an absent one.
using ModelText = std::optional<std::string>;

// Stands for the menu key in a path, a pattern or a text of the model.
inline constexpr char kMenuKeyByte = 2;

// A Term is the number of menu levels to leave, or one of these.
inline constexpr int16_t kTermComplete = -1;
inline constexpr int16_t kTermNone = -2;

inline constexpr std::string_view kMainMenu = "Main";

struct DefineNode {
  std::string name;
  std::string value;
};

enum class ArgumentKind : int16_t { kNumber, kString, kWord };

struct ArgumentNode {
  ArgumentKind kind = ArgumentKind::kNumber;
  int32_t number = 0;
  ModelText text;
};

struct CommandNode {
  // The first argument as a number.
  int32_t NumberOr(int32_t missing) const {
    return arguments.empty() ? missing : arguments.front().number;
  }

  // The text of an argument, if there is one that has a text.
  ModelText Text(size_t index) const {
    return index < arguments.size() ? arguments[index].text : std::nullopt;
  }

  ModelCode code = ModelCode::kPop;
  std::vector<ArgumentNode> arguments;
};

struct ProcNode {
  std::string name;
  std::vector<CommandNode> commands;
};

struct MenuElement {
  // 0 if the element has none.
  char hot_key() const { return hot_key_text.empty() ? '\0' : hot_key_text.front(); }

  std::string hot_key_text;
  ModelText set_keys;
  ModelText fallback;
  std::vector<CommandNode> commands;
};

// The numbers are the codes of the statements.
enum class MenuKind : int16_t { kMenu = 16, kDialog = 22, kListBox, kGroupBox, kComboBox };

struct MenuNode {
  std::string name;
  ModelText default_value;
  ModelText current_value;
  MenuKind kind = MenuKind::kMenu;
  int16_t element_count = 0;  // How many of the elements the direction keys reach.
  std::vector<MenuElement> elements;
};

struct XlateNode {
  std::string pattern;
  int16_t pattern_length = 0;  // As it was written, before its conversion to LMBCS.
  ModelText map_to;
  ModelText emit;
  ModelText replace;
  int16_t term = kTermNone;
  ModelText err;
  ModelText when;
  int16_t mort = 0;  // Only a compiled model can set it.
};

struct AliasNode {
  std::string pattern;
  std::string replacement;
};

struct ControlSequences {
  std::string clear_edit;
  std::string clear_menu;
  std::string clear_menu_count;
  std::string cancel;
  std::string replace;
  std::string backup;
};

// Each list is in the order of the model files.
struct Model {
  // The value of the first define of that name, in any case.
  ModelText DefineValue(std::string_view name) const;

  // Takes each from the define of its name, or else from its message.
  void XlSetControlSequences();

  KeywordTable keywords;
  std::vector<DefineNode> defines;
  std::vector<ProcNode> procs;
  std::vector<MenuNode> menus;
  std::vector<XlateNode> xlates;
  std::vector<AliasNode> aliases;
  ControlSequences sequences;
};

// A path or a pattern for the log, where the menu key reads "/".
std::string ShownPath(std::string_view path);

}  // namespace qx::translator
