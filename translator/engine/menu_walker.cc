/*
 * Walks the menu tree key by key. A key picks an element of the current menu, the element's
 * commands become pending, and XlRunCommand acts on the first: it enters another menu, opens a
 * prompt or ends the command. FinishPrompt steps past an answered prompt and calls XlRunCommand
 * again, so a chain of prompts runs until one has to wait or no command is left. The position is
 * spread over the context's menu, element index, commands, mode and path, which must stay in step.
 */
#include "translator/engine/menu_walker.h"

#include "translator/engine/dialog_order.h"
#include "translator/engine/producer.h"
#include "translator/engine/prompt_buffers.h"
#include "translator/engine/rewalk.h"

namespace qx::translator {
namespace {

void SetDefault(Menu& menu, const CommandNode& sub_default) {
  menu.default_value = sub_default.Text(0);
  menu.current_value = menu.default_value;
}

void SetBoxValue(MenuTree& menus, const CommandNode& command) {
  if (Menu* box = menus.Find(command.Text(0).value_or(""))) box->current_value = command.Text(1);
}

void OpenSeparatorPrompt(TranslationContext& ctx, const MacroToken* trigger) {
  // One Enter answers a whole run of these prompts, each of which adds a letter to the path.
  const bool path_had_room = ctx.path.size() < kMaxPathLength;
  // The room is measured before this call, because opening the buffer adds its letter to the path.
  // With a full path the prompt stays open and unanswered, which bounds the recursion through
  // AnswerSeparator.
  if (!XlOpenBuffer(ctx)) return;
  if (!ctx.cell.last_read_was_enter) {
    ctx.translation.pending_enter = true;
  } else if (path_had_room) {
    AnswerSeparator(ctx, trigger);
  }
}

void XlCommandDone(TranslationContext& ctx, int pop, const MacroToken* trigger) {
  if (pop == kTermComplete) {
    // Producing comes first, as it reads the path and the buffers that are then given up. Walking
    // the emptied path again resets the menu and the mode.
    XlProduce(ctx, kTermComplete, trigger);
    ctx.buffer_count = 0;
    ctx.current_buffer = ctx.buffer_base;
    ctx.path = {};
    XlRewalkPath(ctx);
  } else if (pop > 0) {
    while (pop > 0 && XlLeaveMenu(ctx)) --pop;
    ctx.path.ClearDialogMark();
  }
}

// A key that the macro itself types with the menu key is meant for the dialog, if that has it.
bool KeyLeavesChoiceBox(const Menu& box, char key, const MacroToken& trigger) {
  if (!trigger.alt_mark) return !box.XlMenuHasKey(key);
  if (trigger.from_incoming && box.XlMenuHasKey(key)) return false;
  // A marked key leaves only for a parent that has it. If neither menu has it, the box is kept.
  return box.parent != nullptr && box.parent->XlMenuHasKey(key);
}

void PrepareBoxForKey(TranslationContext& ctx, char key, const MacroToken& trigger) {
  const bool box_keys = ctx.translation.box_keys;
  if (ctx.In(MenuKind::kListBox)) {
    XlLeaveMenu(ctx);
  } else if (ctx.In(MenuKind::kGroupBox) || (ctx.In(MenuKind::kComboBox) && box_keys)) {
    if (KeyLeavesChoiceBox(*ctx.menu, key, trigger)) {
      XlLeaveMenu(ctx);
    } else if (box_keys) {
      // The new key replaces the last one. If "o" opened a group box from the path "fo" and "p" is
      // pressed in it, the path becomes "fp", provided that "o" was not yet produced.
      ctx.path.RemoveLastUnproduced();
    }
  }
}

}  // namespace

void XlEnterMenu(TranslationContext& ctx, Menu& menu) {
  if (menu.kind == MenuKind::kDialog) XlCanonicalDialogPath(ctx);
  // The default for the menu being entered may follow the command that enters it, so this look
  // ahead has to come before the commands are cleared.
  if (ctx.commands.size() > 1 && ctx.commands[1].code == ModelCode::kSubDefault) {
    SetDefault(menu, ctx.commands[1]);
  }
  menu.parent = ctx.menu;
  // Saved before the index is reset below, since XlLeaveMenu returns to it. A menu remembers just
  // its latest way in.
  menu.parent_element = ctx.element_index;
  ctx.mode = Mode::kMenu;
  ctx.menu = &menu;
  ctx.element_index = 0;
  ctx.commands = {};
  ctx.translation.box_keys = menu.IsChoiceBox();
  if (menu.kind == MenuKind::kMenu) ctx.path.ClearDialogMark();
  if (menu.kind == MenuKind::kDialog) ctx.path.SetDialogMark(ctx.path.size());
  if (menu.kind == MenuKind::kListBox) ctx.path.RemoveLastUnproduced();
}

void EnterMainMenu(TranslationContext& ctx) {
  // What is left of an abandoned command must not become the top menu's parent or its default.
  ctx.menu = nullptr;
  ctx.commands = {};
  ctx.mode = Mode::kMenu;
  // Without a main menu the mode is still kMenu while the menu is null, so XlSelectElement tests
  // for that.
  if (Menu* main = ctx.translation.menus.Find(kMainMenu)) XlEnterMenu(ctx, *main);
}

bool XlLeaveMenu(TranslationContext& ctx) {
  // Pending commands are dropped even at the top, where the result is false.
  ctx.commands = {};
  if (ctx.menu == nullptr || ctx.menu->parent == nullptr) return false;
  ctx.element_index = ctx.menu->parent_element;
  ctx.menu = ctx.menu->parent;
  ctx.mode = Mode::kMenu;
  // Of several elements that answer the same key, the last gets the highlight.
  const char key = ctx.element() == nullptr ? '\0' : ctx.element()->hot_key();
  for (size_t index = 0; index < ctx.menu->elements.size(); ++index) {
    if (Answers(ctx.menu->elements[index], key)) ctx.element_index = index;
  }
  return true;
}

bool XlSelectElement(TranslationContext& ctx, char key, const MacroToken* trigger) {
  // Each pass that does not return has run a SetKeys element and tries the same key where that
  // led. The limit ends a model whose elements forward to each other in a circle.
  for (int forwardings = 0; forwardings < kMaxKeyForwardings; ++forwardings) {
    const std::optional<size_t> index = ctx.menu == nullptr ? std::nullopt : ctx.menu->Find(key);
    if (!index) return false;
    ctx.element_index = *index;
    ctx.commands = ctx.element()->commands;
    if (ctx.element()->hot_key() == key) return true;
    XlRunCommand(ctx, trigger);
  }
  ctx.ReportIncomplete();
  return false;
}

void XlRunCommand(TranslationContext& ctx, const MacroToken* trigger) {
  const CommandNode* command = ctx.pending_command();
  if (command == nullptr) {
    XlCommandDone(ctx, kTermComplete, trigger);
  } else if (Menu* menu = ctx.translation.menus.EnteredBy(command)) {
    XlEnterMenu(ctx, *menu);
  } else if (IsPrompt(command->code)) {
    XlOpenBuffer(ctx);
  } else if (IsSeparatorPrompt(command->code)) {
    OpenSeparatorPrompt(ctx, trigger);
  } else if (command->code == ModelCode::kTerm) {
    XlCommandDone(ctx, static_cast<int16_t>(command->NumberOr(0)), trigger);
  } else if (command->code == ModelCode::kSubDefault && ctx.menu != nullptr) {
    SetDefault(*ctx.menu, *command);
  } else if (command->code == ModelCode::kSetBoxValue) {
    SetBoxValue(ctx.translation.menus, *command);
  }
}

void FinishPrompt(TranslationContext& ctx, const MacroToken* trigger) {
  CloseBuffer(ctx);
  ctx.AdvanceCommand();
  XlRunCommand(ctx, trigger);
}

void AnswerSeparator(TranslationContext& ctx, const MacroToken* trigger) {
  // Read before FinishPrompt, which moves on to the next command.
  if (ctx.pending_command()->code == ModelCode::kGetSEPCR) ctx.translation.confirm_pending = true;
  XlAppendToBuffer(ctx, "~");
  FinishPrompt(ctx, trigger);
}

bool XlBoxKey(TranslationContext& ctx, char key, const MacroToken& trigger) {
  PrepareBoxForKey(ctx, key, trigger);
  const MenuElement* element = ctx.element();
  // Taken from the element highlighted so far, so it must precede the selection.
  ctx.translation.box_keys = element != nullptr && element->set_keys && ctx.menu->IsChoiceBox();
  if (!XlSelectElement(ctx, key, &trigger)) return false;
  // The key goes on the path before the element runs, because running it may produce the path, set
  // a dialog mark after the key or take the key off again.
  ctx.XlAppendKey(key);
  XlRunCommand(ctx, &trigger);
  return true;
}

void PressHighlighted(TranslationContext& ctx, const MacroToken& trigger) {
  if (const MenuElement* element = ctx.element()) XlBoxKey(ctx, element->hot_key(), trigger);
}

}  // namespace qx::translator
