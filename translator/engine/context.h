// The engine's state. A Translation lasts for one worksheet. A TranslationContext lasts for one
// macro, and is copied for each subroutine or branch that the macro leads to.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "translator/base/cancel.h"
#include "translator/base/reporter.h"
#include "translator/engine/keyword_index.h"
#include "translator/engine/menu_path.h"
#include "translator/engine/menu_tree.h"
#include "translator/model/model.h"
#include "translator/worksheet/worksheet.h"

namespace qx::translator {

// What the old release would be doing at this point of the macro.
enum class Mode : uint8_t {
  kReady,
  kEdit,   // Typing into a prompt.
  kMenu,   // Walking menus, dialogs and boxes.
  kLabel,  // Typing a cell entry.
  kPoint,  // Pointing at a range in a prompt.
  kHelp,   // Never entered.
  kNames,  // Choosing a range name.
  kFiles,  // Choosing a file name.
  kRange,  // Stretching a range with the direction keys.
};

// What a macro has typed into one prompt.
struct MenuBuffer {
  // Once some of it has gone to the output, a buffer reads as empty, though typing goes on.
  std::string_view text() const { return consumed == 0 ? typed : std::string_view(); }

  void Empty() {
    typed.clear();
    consumed = 0;
    mode = start_mode;
  }

  Mode start_mode = Mode::kReady;
  Mode mode = Mode::kReady;
  bool closed = false;
  bool anchored = false;
  bool slash_start = false;
  const CommandNode* owner = nullptr;  // The prompt that opened it.
  std::string typed;
  size_t consumed = 0;  // How much of `typed` has gone to the output.
};

inline constexpr size_t kBufferAreaSize = 128;
inline constexpr int kBuffersPerContext = 26;

// How often one key may be passed on from menu to menu before the model is taken to be circular.
inline constexpr int kMaxKeyForwardings = 100;

struct Translation {
  const Model& model;
  Worksheet& worksheet;
  Reporter& reporter;
  const CancelCheck& cancelled;

  MenuTree menus{model};
  KeywordIndex keywords{model};
  ModelText blank_cell_text = model.DefineValue("BlankCellNoOperation");

  std::array<MenuBuffer, kBufferAreaSize> buffers = {};

  bool pending_enter = false;    // The macro must show an Enter before its next key.
  bool confirm_pending = false;  // The next key may answer "Cancel, Replace or Backup?".
  bool graph_pending = false;    // The last walk ran into a macro that ends in the graph menu.
  bool combo_dropped = false;    // A box's list is open, so the direction keys only browse it.
  bool box_keys = false;         // The next choice in a box replaces the last key of the path.
  int max_depth = 0;
};

// Where the macro is in the old release. A subroutine hands this back to its caller.
struct MenuState {
  // Each is null if there is none.
  const MenuElement* element() const;
  const CommandNode* first_command() const;  // Of the highlighted element.
  const CommandNode* pending_command() const;

  bool In(MenuKind kind) const { return menu != nullptr && menu->kind == kind; }

  // Whether a command is pending, and of a kind for which `is_kind` is true.
  bool Pending(bool (*is_kind)(ModelCode)) const;
  void AdvanceCommand();

  // Gives up the command that is being walked.
  void AbandonPath();

  // The same, and forgets what has been produced of it.
  void ReturnToReady();

  Mode mode = Mode::kReady;
  bool menu_key_flag = false;  // The menu key began this command, so its keys are not copied.
  Menu* menu = nullptr;
  size_t element_index = 0;
  std::span<const CommandNode> commands;  // Those of the element that are still to run.

  // These count in Translation::buffers.
  size_t buffer_base = 0;  // Buffer "A".
  size_t buffer_count = 0;
  std::optional<size_t> current_buffer;

  MenuPath path;
  std::string out_path;  // The path in the new release that the output has already typed.
};

// The cell that is being translated.
struct CellState {
  CellAddress address;
  std::string_view unread;
  std::string incoming;  // Keys from a Replace action, which are read before `unread`.
  std::string output;

  int replacements = 0;  // Since the last key that came from the cell itself.
  bool last_read_was_enter = false;
  bool cut = false;         // The output has refused something, and takes nothing more.
  bool incomplete = false;  // The engine has met one of its other limits, and said so.
  bool stopped = false;     // An error ends the macro here.
};

struct TranslationContext : MenuState {
  explicit TranslationContext(Translation& shared) : translation(shared) {}

  void CellMessage(Message message, FormatValues values = {}) const;

  // Asks for the cell to be completed by hand, once however many limits it meets.
  void ReportIncomplete();

  // Shows an error that ends the macro in this cell.
  void Stop(Message message);

  bool tracing() const { return translation.reporter.tracing(); }

  void Trace(std::string_view format, const auto&... values) const {
    if (tracing()) translation.reporter.XlLogFormat(format, {values...});
  }

  // Adds a byte to the path, or reports that there is no room.
  void XlAppendKey(char key);

  // Each is null if there is no such buffer.
  MenuBuffer* Buffer(char letter) const;
  MenuBuffer* CurrentBuffer() const;

  // The current menu and those it was entered from, as far as the top menu.
  std::vector<const Menu*> MenuChain();
  bool IsUnderGraphMenu();

  Translation& translation;
  int depth = 0;  // How many contexts lie beneath this one.
  CellState cell;
};

}  // namespace qx::translator
