/*
 * Moves the highlight for the direction keys, Tab, Home and End, and keeps the typed path in step
 * with it. The kind of the current menu picks one of three sets of moves: for boxes, for dialogs
 * and for other menus. Each changes the highlighted index, and where a choice is part of the path,
 * its key is added or replaced there. A move may also open or leave a menu, after which the steps
 * that follow work on the new current one.
 */
#include "translator/engine/highlight.h"

#include <algorithm>
#include <utility>

#include "translator/base/text.h"
#include "translator/engine/menu_walker.h"

namespace qx::translator {
namespace {

// The box that Down and Up open without moving on in it.
constexpr std::string_view kColorBox = "SC_Color";

bool IsVertical(const MacroToken& token) { return token.Is(KeyCode::kDown, KeyCode::kUp); }
bool IsHorizontal(const MacroToken& token) { return token.Is(KeyCode::kLeft, KeyCode::kRight); }
bool IsJump(const MacroToken& token) { return token.Is(KeyCode::kHome, KeyCode::kEnd); }

bool GoesForward(const MacroToken& token) {
  return token.Is(KeyCode::kDown, KeyCode::kRight, KeyCode::kTab, KeyCode::kEnd);
}

// Of the last element that the direction keys reach.
size_t LastIndex(const Menu& menu) {
  const int count = std::min<int>(menu.element_count, menu.elements.size());
  // An empty menu gives 0, since -1 would become a huge index. A count of 5 with 7 elements gives
  // 4.
  return std::max(count - 1, 0);
}

// To the next or the previous element, and round from one end to the other.
void Step(TranslationContext& ctx, const MacroToken& token) {
  const size_t last = LastIndex(*ctx.menu);
  size_t& index = ctx.element_index;
  if (GoesForward(token)) {
    // With a last index of 4, forward from 4 goes to 0 and back from 0 goes to 4. An index beyond
    // the last also goes round to 0.
    index = index < last ? index + 1 : 0;
  } else {
    index = index > 0 ? index - 1 : last;
  }
}

void StepWithoutWrapping(TranslationContext& ctx, const MacroToken& token) {
  const bool at_end =
      GoesForward(token) ? ctx.element_index >= LastIndex(*ctx.menu) : ctx.element_index == 0;
  if (!at_end) Step(ctx, token);
}

void Jump(TranslationContext& ctx, const MacroToken& token) {
  ctx.element_index = GoesForward(token) ? LastIndex(*ctx.menu) : 0;
}

char HighlightedKey(const TranslationContext& ctx) {
  return ctx.element() == nullptr ? '\0' : ctx.element()->hot_key();
}

void ReplaceChoice(TranslationContext& ctx) {
  // A zero key means that there is nothing to choose, and the last key of the path stays.
  if (const char key = HighlightedKey(ctx)) ctx.path.ReplaceLast(key);
}

void AppendChoice(TranslationContext& ctx) {
  // A group box's choice takes the place of the key before it instead of following it.
  if (ctx.In(MenuKind::kGroupBox)) ctx.path.RemoveLastUnproduced();
  ctx.XlAppendKey(HighlightedKey(ctx));
}

// Presses the highlighted element if it opens a box, and says whether one is open now.
bool EnterBox(TranslationContext& ctx, const MacroToken& token) {
  const Menu* box = ctx.translation.menus.EnteredBy(ctx.first_command());
  if (box == nullptr || !box->IsBox()) return false;
  PressHighlighted(ctx, token);
  // Pressing need not open the box, so the current menu is compared with the one expected.
  return ctx.menu == box;
}

void GoToDefaultElement(TranslationContext& ctx) {
  const Menu& menu = *ctx.menu;
  // Only a highlight still on the first element goes to the default; one that has moved on stays
  // put.
  if (!menu.default_value || ctx.element_index != 0) return;
  const auto element = std::ranges::find_if(menu.elements, [&](const MenuElement& candidate) {
    return XlSameText(candidate.hot_key_text, *menu.default_value);
  });
  if (element != menu.elements.end()) ctx.element_index = element - menu.elements.begin();
}

bool LeavePullDown(TranslationContext& ctx) {
  if (!XlLeaveMenu(ctx)) return false;
  // The key that opened the pull-down goes with it, but only once the menu has really been left.
  ctx.path.RemoveLastUnproduced();
  return true;
}

void MoveLeftInPullDown(TranslationContext& ctx, const MacroToken& token) {
  // From a deeper menu, Left only closes one level. The highlight moves along only when that
  // uncovers the top menu.
  if (LeavePullDown(ctx) && ctx.menu->IsNamed(kMainMenu)) Step(ctx, token);
}

// Opens what lies under the highlighted element, or else the next pull-down of the top menu.
void MoveRightInPullDown(TranslationContext& ctx, const MacroToken& token) {
  const CommandNode* command = ctx.first_command();
  if (command == nullptr || command->code != ModelCode::kSub) {
    // The chain is measured once, before any menu is left: with 3 menus in it, two are left and
    // the top one remains.
    for (size_t levels = ctx.MenuChain().size(); levels > 1; --levels) LeavePullDown(ctx);
    if (!ctx.menu->IsNamed(kMainMenu)) return;
    Step(ctx, token);
  }
  PressHighlighted(ctx, token);
}

void MoveInMenu(TranslationContext& ctx, const MacroToken& token) {
  const bool in_main = ctx.menu->IsNamed(kMainMenu);
  if (token.Is(KeyCode::kTab, KeyCode::kBacktab)) {
    // Tab and Backtab do not step here, unlike in a dialog.
    GoToDefaultElement(ctx);
  } else if (in_main ? IsHorizontal(token) : IsVertical(token)) {
    // The top menu lies across and the others run down, so the keys that step in one open or leave
    // menus in the other.
    Step(ctx, token);
  } else if (IsVertical(token)) {
    // Only the top menu gets this far with Down or Up, which open its pull-down.
    PressHighlighted(ctx, token);
  } else if (token.Is(KeyCode::kLeft)) {
    MoveLeftInPullDown(ctx, token);
  } else if (token.Is(KeyCode::kRight)) {
    MoveRightInPullDown(ctx, token);
  }
}

// Where a key is taken back, it is the one that activating the element has just added.
void MoveInDialog(TranslationContext& ctx, const MacroToken& token) {
  if (IsVertical(token)) {
    if (!EnterBox(ctx, token)) {
      ctx.path.RemoveLast();
    } else if (!ctx.menu->IsNamed(kColorBox)) {
      // The box is now the current menu, so the step is taken among its choices and not among the
      // dialog's fields.
      Step(ctx, token);
    }
  } else if (IsHorizontal(token)) {
    const CommandNode* command = ctx.first_command();
    if (command == nullptr || !IsSeparatorPrompt(command->code)) return;
    Step(ctx, token);
    ctx.path.RemoveLastUnproduced();
  } else if (!IsJump(token)) {
    // Tab and Backtab are what is left here, and go round the dialog's fields.
    Step(ctx, token);
  } else if (EnterBox(ctx, token)) {
    Jump(ctx, token);
    AppendChoice(ctx);
  }
}

void BrowseBox(TranslationContext& ctx, const MacroToken& token) {
  // The old value tells the first direction key in an open list from later ones, which matters for
  // what happens to the path below.
  const bool was_dropped = std::exchange(ctx.translation.combo_dropped, true);
  if (ctx.In(MenuKind::kComboBox)) {
    StepWithoutWrapping(ctx, token);
    ReplaceChoice(ctx);
    return;
  }
  Step(ctx, token);
  // Browsing a list box moves only the highlight, and adds nothing to the path.
  if (ctx.In(MenuKind::kListBox)) return;
  if (was_dropped) {
    // Later keys replace the choice that the first one appended, so the path holds one choice
    // however long the browsing goes on.
    ReplaceChoice(ctx);
  } else {
    AppendChoice(ctx);
  }
}

void MoveInBox(TranslationContext& ctx, const MacroToken& token) {
  if (IsVertical(token)) {
    BrowseBox(ctx, token);
  } else if (IsJump(token)) {
    Jump(ctx, token);
    if (ctx.menu->IsChoiceBox()) ReplaceChoice(ctx);
  } else if (!IsHorizontal(token)) {
    // Tab and Backtab leave the box first, so that the step is taken in the menu around it.
    XlLeaveMenu(ctx);
    Step(ctx, token);
  }
}

}  // namespace

bool MovesHighlight(const MacroToken& token) {
  return IsVertical(token) || IsHorizontal(token) || IsJump(token) ||
         token.Is(KeyCode::kTab, KeyCode::kBacktab);
}

void XlMoveHighlight(TranslationContext& ctx, const MacroToken& token) {
  // There must be a current menu, as it is used here without a test.
  if (ctx.menu->IsBox()) {
    MoveInBox(ctx, token);
  } else if (ctx.In(MenuKind::kDialog)) {
    MoveInDialog(ctx, token);
  } else {
    MoveInMenu(ctx, token);
  }
  // A prompt that the key has opened stays pending.
  if (ctx.mode == Mode::kMenu) ctx.commands = {};
}

}  // namespace qx::translator
