/*
 * Gives the engine's state its lookups, resets and reports. The menu lookups work from the current
 * menu, the highlighted index and the commands still to run, and answer null where these lead to
 * nothing. Reports go through the shared reporter, and two flags in the cell keep a repeated one
 * quiet. The menu chain is found by following parent links upwards.
 */
#include "translator/engine/context.h"

#include <algorithm>
#include <utility>

namespace qx::translator {

const MenuElement* MenuState::element() const {
  return menu == nullptr ? nullptr : menu->ElementAt(element_index);
}

const CommandNode* MenuState::first_command() const {
  const MenuElement* highlighted = element();
  if (highlighted == nullptr || highlighted->commands.empty()) return nullptr;
  return &highlighted->commands.front();
}

const CommandNode* MenuState::pending_command() const {
  return commands.empty() ? nullptr : &commands.front();
}

bool MenuState::Pending(bool (*is_kind)(ModelCode)) const {
  return !commands.empty() && is_kind(commands.front().code);
}

void MenuState::AdvanceCommand() {
  // Taking a subspan from 1 of an empty span is undefined, so an empty one is left as it is.
  if (!commands.empty()) commands = commands.subspan(1);
}

void MenuState::AbandonPath() {
  path = {};
  mode = Mode::kReady;
  menu_key_flag = false;
}

void MenuState::ReturnToReady() {
  AbandonPath();
  out_path.clear();
  commands = {};
}

void TranslationContext::CellMessage(Message message, FormatValues values) const {
  translation.reporter.XlCellMessage(cell.address, message, values);
}

void TranslationContext::ReportIncomplete() {
  // The exchange sets the flag and gives its old value, so only the first call for a cell speaks.
  if (!std::exchange(cell.incomplete, true)) CellMessage(Message::kCompleteManually);
}

void TranslationContext::Stop(Message message) {
  if (!std::exchange(cell.stopped, true)) translation.reporter.XlShowError(message);
}

void TranslationContext::XlAppendKey(char key) {
  // A zero byte stands for an element with no key to add, and is no reason to report.
  if (key != '\0' && !path.Append(key)) ReportIncomplete();
}

MenuBuffer* TranslationContext::Buffer(char letter) const {
  if (!XlIsBufferLetter(letter)) return nullptr;
  // A high base leaves room for fewer letters: from 120, number 7 is the last that fits in the
  // 128.
  const size_t index = buffer_base + BufferNumber(letter);
  return index < kBufferAreaSize ? &translation.buffers[index] : nullptr;
}

MenuBuffer* TranslationContext::CurrentBuffer() const {
  return current_buffer ? &translation.buffers[*current_buffer] : nullptr;
}

std::vector<const Menu*> TranslationContext::MenuChain() {
  std::vector<const Menu*> chain;
  for (const Menu* link = menu; link != nullptr; link = link->parent) {
    // A menu that was entered from itself, or from one under it, has lost the way to the top.
    if (chain.size() == translation.menus.size()) {
      // The chain collected so far is still returned, innermost menu first.
      ReportIncomplete();
      break;
    }
    chain.push_back(link);
    if (link->IsNamed(kMainMenu)) break;
  }
  return chain;
}

bool TranslationContext::IsUnderGraphMenu() {
  return std::ranges::any_of(MenuChain(),
                             [](const Menu* link) { return link->IsNamed(kGraphMenu); });
}

}  // namespace qx::translator
