/*
 * Turns keys into movement through menus, dialogs and boxes, and records the way in the path.
 * XlMenuKey is the entry: it first activates the highlighted element if the key acts on it, then
 * hands the token to a handler for its class. The handlers press elements, edit the state digit of
 * a switch, leave a menu, or pass the token on to be produced and copied. Esc and the highlight
 * keys do one repeat per call and spend it, which lets the interpreter come back for the rest.
 */
#include "translator/engine/menu_keys.h"

#include <string>

#include "translator/base/text.h"
#include "translator/engine/fallback.h"
#include "translator/engine/highlight.h"
#include "translator/engine/interpreter.h"
#include "translator/engine/menu_walker.h"
#include "translator/engine/producer.h"
#include "translator/engine/rewalk.h"

namespace qx::translator {
namespace {

// ---- Switches. Each of these needs a pending CheckBox or TriState. ----

constexpr char kOff = '0';
constexpr char kOn = '1';
constexpr char kMixed = '2';

// The state becomes a digit by counting up from '0', so a state of 2 gives '2', which is mixed.
void AppendInitialState(TranslationContext& ctx) {
  ctx.XlAppendKey(
      static_cast<char>(kOff + static_cast<uint8_t>(ctx.pending_command()->NumberOr(0))));
}

// With an element that answers b, a dialog part ending in "b1" passes. Only the keys from the
// dialog mark on are looked at, so keys pressed before the dialog cannot be mistaken for the
// switch.
bool PathEndsWithSwitch(const TranslationContext& ctx) {
  const std::string_view keys = ctx.path.dialog_part();
  return keys.size() >= 2 && Answers(*ctx.element(), keys[keys.size() - 2]) &&
         IsStateDigit(keys.back());
}

// Makes the path end with the switch's key and its state digit, and says whether it does.
bool ShowSwitch(TranslationContext& ctx) {
  if (PathEndsWithSwitch(ctx)) return true;
  ctx.XlAppendKey(ctx.element()->hot_key());
  AppendInitialState(ctx);
  // Tested again because a full path takes no more bytes. Callers then leave the path alone and do
  // not overwrite some other key.
  return PathEndsWithSwitch(ctx);
}

void SetSwitch(TranslationContext& ctx, char state) {
  if (ShowSwitch(ctx)) ctx.path.ReplaceLast(state);
}

// A CheckBox goes from 0 to 1 and back. A TriState goes round from 0 to 2, then 1, then 0.
void ToggleSwitch(TranslationContext& ctx) {
  if (!ShowSwitch(ctx)) return;
  const char state = ctx.path.last();
  if (ctx.pending_command()->code == ModelCode::kCheckBox) {
    ctx.path.ReplaceLast(state == kOff ? kOn : kOff);
  } else if (state == kOff) {
    ctx.path.ReplaceLast(kMixed);
  } else {
    ctx.path.ReplaceLast(state == kMixed ? kOn : kOff);
  }
}

// ---- Activating the highlighted element ----

// Whether a key that activates the highlighted element also puts it into the path.
bool ActivationShowsInPath(const TranslationContext& ctx, const MacroToken& token) {
  // A character is left out because CharacterKey puts the key that it presses into the path
  // itself.
  if (token.IsOfClass(TokenClass::kKey)) return false;
  const bool browses = token.Is(KeyCode::kUp, KeyCode::kDown);
  if (ctx.In(MenuKind::kGroupBox)) return !browses;
  if (ctx.In(MenuKind::kComboBox)) return !(browses && ctx.translation.combo_dropped);
  if (!ctx.In(MenuKind::kDialog)) return false;
  const Menu* box = ctx.translation.menus.EnteredBy(ctx.first_command());
  // An element that leads into a list box or combo box is left out as well; one that enters no
  // box, or a group box, is shown.
  return box == nullptr || (box->kind != MenuKind::kListBox && box->kind != MenuKind::kComboBox);
}

// Most keys act on the highlighted element although it was never pressed.
void ActivateHighlighted(TranslationContext& ctx, const MacroToken& token) {
  if (ctx.pending_command() != nullptr || ctx.first_command() == nullptr) return;
  // These keys do not act on the highlighted element as it stands: Enter decides for itself what
  // to press, Tab and Backtab only pass by, and the menu key leaves.
  if (token.Is(KeyCode::kMenuKey, KeyCode::kEnter, KeyCode::kTab, KeyCode::kBacktab)) return;
  ctx.commands = ctx.element()->commands;
  if (!ActivationShowsInPath(ctx, token)) return;
  ctx.XlAppendKey(ctx.element()->hot_key());
  // The key of a switch is followed by its state digit, which is the form that PathEndsWithSwitch
  // looks for.
  if (ctx.Pending(IsSwitch)) AppendInitialState(ctx);
}

// ---- Characters ----

void ReportUnknownKey(const TranslationContext& ctx, const MacroToken& token) {
  ctx.CellMessage(Message::kUnknownMenuKey, {token.text});
}

// A character typed at a closed combo box chooses in it. Gives false if such boxes never end.
bool EnterComboBoxFor(TranslationContext& ctx, const MacroToken& token) {
  // Choosing in one box can lead to another combo box that also knows the key, so this goes on
  // until the pending command enters no such box. The limit stops a model whose boxes lead round
  // in a circle.
  for (int forwardings = 0; forwardings < kMaxKeyForwardings; ++forwardings) {
    const Menu* box = ctx.translation.menus.EnteredBy(ctx.pending_command());
    if (box == nullptr || box->kind != MenuKind::kComboBox || !box->XlMenuHasKey(token.key)) {
      return true;
    }
    PressHighlighted(ctx, token);
    ctx.translation.combo_dropped = false;
    ActivateHighlighted(ctx, token);
  }
  ctx.ReportIncomplete();
  return false;
}

void CharacterKey(TranslationContext& ctx, const MacroToken& token) {
  if (ctx.menu == nullptr || !EnterComboBoxFor(ctx, token)) return;
  // The order of the tests matters. The switch's own key toggles it, a digit sets its state only
  // if it comes from incoming text, and a digit typed otherwise is looked up as an ordinary key.
  if (ctx.Pending(IsSwitch) && token.key == ctx.element()->hot_key()) {
    ToggleSwitch(ctx);
  } else if (ctx.Pending(IsSwitch) && token.from_incoming && IsStateDigit(token.key)) {
    SetSwitch(ctx, token.key);
  } else if (!XlBoxKey(ctx, token.key, token)) {
    ReportUnknownKey(ctx, token);
  } else if (ctx.Pending(IsSwitch)) {
    // An element is only ever pressed by its own hot key, which toggles a switch.
    AppendInitialState(ctx);
    // The digit has to be there before it can be toggled: for a CheckBox that begins as 0 the path
    // ends in 1.
    ToggleSwitch(ctx);
  }
}

// ---- Enter, the menu key, the blank and the point ----

// A separator prompt can also be pending without ever having been opened.
bool SeparatorAwaitsEnter(const TranslationContext& ctx) {
  const MenuBuffer* buffer = ctx.CurrentBuffer();
  return ctx.Pending(IsSeparatorPrompt) && buffer != nullptr && !buffer->closed &&
         buffer->owner == ctx.pending_command();
}

void EnterKey(TranslationContext& ctx, const MacroToken& token) {
  if (ctx.Pending(IsPrompt)) {
    // While a prompt is pending, the path ends with the letter of its buffer.
    if (MenuBuffer* buffer = ctx.Buffer(ctx.path.last())) buffer->closed = true;
    ctx.AdvanceCommand();
    ctx.mode = Mode::kMenu;
  } else if (SeparatorAwaitsEnter(ctx)) {
    AnswerSeparator(ctx, &token);
  }
  // Tested only now, because ending the prompt above can leave no menu.
  if (ctx.menu == nullptr) return;
  // Enter in a choice box counts for the menu around it, so the box is left before the default
  // value is read.
  if (ctx.menu->IsChoiceBox()) XlLeaveMenu(ctx);

  const std::string default_key = ctx.menu->default_value.value_or("");
  const CommandNode* command = ctx.first_command();
  if (default_key.empty() || (command != nullptr && IsSeparatorPrompt(command->code))) {
    PressHighlighted(ctx, token);
  } else {
    // The keys of the menu tree are in lower case, so a default of "O" is pressed as o.
    XlBoxKey(ctx, XlLowerChar(default_key.front()), token);
  }
}

void MenuKeyAgain(TranslationContext& ctx) {
  XlProduce(ctx);
  // In the graph menu, after a menu key, another one changes nothing: the macro stays where it is.
  if (ctx.menu_key_flag && ctx.menu != nullptr && ctx.menu->IsNamed(kGraphMenu)) return;
  // Any mode but ready means that a command was cut short. It is completed by the fallback and its
  // path dropped before the new command begins, or the new keys would follow the old ones.
  if (ctx.mode != Mode::kReady) {
    XlApplyFallback(ctx);
    ctx.AbandonPath();
  }
  StartMenuCommand(ctx);
}

void SpecialKey(TranslationContext& ctx, const MacroToken& token) {
  if (token.Is(KeyCode::kEnter)) {
    EnterKey(ctx, token);
  } else if (token.Is(KeyCode::kMenuKey)) {
    MenuKeyAgain(ctx);
  } else if (!token.Is(KeyCode::kSpace)) {
    XlBoxKey(ctx, token.key, token);
  } else if (ctx.Pending(IsSwitch)) {
    // A blank matters only to a switch, and is otherwise dropped.
    ToggleSwitch(ctx);
  }
}

// ---- Command and direction keys ----

void CancelDialog(TranslationContext& ctx) {
  const Menu* parent = ctx.menu->parent;
  if (parent != nullptr && parent->kind == MenuKind::kDialog) {
    // Discards the keys pressed in the inner dialog, while those that led to it stay in the path.
    if (const std::optional<size_t> mark = ctx.path.dialog_mark()) ctx.path.ReplaceFrom(*mark, {});
    XlLeaveMenu(ctx);
  } else if (ctx.IsUnderGraphMenu()) {
    XlGraphEscape(ctx);
  } else {
    ctx.ReturnToReady();
  }
}

void EscapeKey(TranslationContext& ctx, MacroToken& token) {
  if (ctx.menu == nullptr) return;
  if (ctx.menu->IsBox()) {
    XlLeaveMenu(ctx);
  } else if (ctx.In(MenuKind::kDialog)) {
    CancelDialog(ctx);
  } else {
    XlBackOut(ctx);
  }
  // Each pass backs out once, so an Esc with a count of 3 takes three passes. Without a menu
  // nothing is spent.
  token.SpendRepeat();
}

void CommandKey(TranslationContext& ctx, MacroToken& token) {
  if (token.Is(KeyCode::kEsc)) {
    EscapeKey(ctx, token);
  } else if (token.Is(KeyCode::kDel) && ctx.Pending(IsSwitch)) {
    // Del switches off whatever the state was, and first adds the switch to the path if it is not
    // there.
    SetSwitch(ctx, kOff);
  } else {
    ProduceAndCopy(ctx, token);
  }
}

void DirectionKey(TranslationContext& ctx, MacroToken& token) {
  if (!MovesHighlight(token)) {
    ProduceAndCopy(ctx, token);
  } else if (ctx.menu != nullptr) {
    XlMoveHighlight(ctx, token);
    token.SpendRepeat();
  }
}

}  // namespace

void StartMenuCommand(TranslationContext& ctx) {
  ctx.path.ClearDialogMark();
  ctx.XlAppendKey(kMenuKeyByte);
  ctx.menu_key_flag = true;
  EnterMainMenu(ctx);
}

void XlMenuKey(TranslationContext& ctx, MacroToken& token) {
  // Has to come before the dispatch, since the handlers decide by the pending command that this
  // may set.
  ActivateHighlighted(ctx, token);
  if (ctx.menu == nullptr || !ctx.menu->IsDialogOrBox()) ctx.path.ClearDialogMark();
  switch (token.token_class) {
    case TokenClass::kKey:
      return CharacterKey(ctx, token);
    case TokenClass::kLmbcs:
      return ReportUnknownKey(ctx, token);
    case TokenClass::kSpecial:
      return SpecialKey(ctx, token);
    case TokenClass::kCmd:
      return CommandKey(ctx, token);
    case TokenClass::kDirection:
      return DirectionKey(ctx, token);
    case TokenClass::kOther:
      // Reported, then produced and copied like the two classes below.
      ctx.CellMessage(Message::kKeywordInMenu, {token.text});
      [[fallthrough]];
    case TokenClass::kFlow:
    case TokenClass::kUnknownCmd:
      return ProduceAndCopy(ctx, token);
  }
}

}  // namespace qx::translator
