/*
 * Drives each token through the handler for the current mode: ready and label keys are mostly
 * copied, menu keys go to XlMenuKey, and the rest type into a prompt. InterpretToken owns a copy
 * of the token and runs InterpMToken over it as long as a handler asks for another pass and
 * repeats are left. Before the dispatch, InterpMToken may close a prompt that the token cannot
 * belong to, or open the highlighted field that it is meant for. Mode, menu, path and prompt
 * buffers are shared through the context, so each step sees what the one before it left there.
 */
#include "translator/engine/interpreter.h"

#include <string>
#include <string_view>

#include "translator/engine/fallback.h"
#include "translator/engine/menu_keys.h"
#include "translator/engine/menu_walker.h"
#include "translator/engine/output.h"
#include "translator/engine/producer.h"
#include "translator/engine/prompt_buffers.h"
#include "translator/engine/prompt_steps.h"
#include "translator/engine/rewalk.h"

namespace qx::translator {
namespace {

// Both tables are indexed by the numeric value of the enum, so their order and length have to
// follow Mode and TokenClass.
void TraceToken(const TranslationContext& ctx, const MacroToken& token) {
  static constexpr std::string_view kModes[] = {"ModeReady", "ModeEdit",  "ModeMenu",
                                                "ModeLabel", "ModePoint", "ModeHelp",
                                                "ModeNames", "ModeFiles", "ModeRange"};
  static constexpr std::string_view kClasses[] = {"ClassKey",        "ClassSpecial", "ClassCmd",
                                                  "ClassDirection",  "ClassFlow",    "ClassOther",
                                                  "ClassUnknownCmd", "ClassLMBCS"};
  constexpr const char* kNone = "NONE";
  const MenuElement* element = ctx.element();
  const CommandNode* command = ctx.pending_command();
  ctx.Trace("");
  ctx.Trace("Mode [%s]  Menu [%s]  Class[%s]  Value[%d]", kModes[static_cast<int>(ctx.mode)],
            ctx.menu == nullptr ? kNone : ctx.menu->name,
            kClasses[static_cast<int>(token.token_class)], static_cast<int>(token.code));
  ctx.Trace("    Text[%s]  Repeat[%d] CurElem[%s]", token.text, token.repeat,
            element == nullptr ? kNone : element->hot_key_text);
  ctx.Trace("    InState [%s]  OutState [%s]", ShownPath(ctx.path.text()), ShownPath(ctx.out_path));
  ctx.Trace("    XLate  [%s]  Incoming [%s]", ctx.cell.output, ctx.cell.incoming);
  ctx.Trace("    Cmd[%s]", command == nullptr ? kNone : ModelTokenText(command->code));
}

// The modes in which a prompt can be ended. A range that is being stretched has to be let go first.
bool IsPromptMode(Mode mode) {
  return mode == Mode::kEdit || mode == Mode::kPoint || mode == Mode::kNames ||
         mode == Mode::kFiles;
}

// Whether the token can only be meant for the highlighted field of a dialog, and so opens it.
bool OpensHighlightedField(const TranslationContext& ctx, const MacroToken& token) {
  const CommandNode* command = ctx.first_command();
  if (ctx.mode != Mode::kMenu || command == nullptr || !ctx.menu->IsDialogOrBox()) return false;
  // Tab and Backtab stay out even for a range prompt, so that they go on to the menu handler
  // without opening the field.
  if (token.IsOfClass(TokenClass::kDirection)) {
    return IsRangePrompt(command->code) && !token.Is(KeyCode::kTab, KeyCode::kBacktab);
  }
  const bool edits =
      token.Is(KeyCode::kPoint, KeyCode::kBackspace, KeyCode::kClearEntry, KeyCode::kDel) ||
      token.IsOfClass(TokenClass::kUnknownCmd, TokenClass::kLmbcs);
  return edits && (IsPrompt(command->code) || IsSeparatorPrompt(command->code));
}

// Whether the token has no place in the open prompt, and so ends it. Esc is such a token.
bool EndsPrompt(Mode mode, const MacroToken& token) {
  // The range mode is no prompt mode here, so even Esc passes on to PromptKey while a range is
  // being stretched.
  if (!IsPromptMode(mode)) return false;
  switch (token.token_class) {
    case TokenClass::kFlow:
    case TokenClass::kOther:
      return true;
    case TokenClass::kDirection:
      // An arrow in the point mode moves the pointer and stays in the prompt. In the edit, names
      // and files modes the same arrow ends it.
      return mode != Mode::kPoint;
    case TokenClass::kCmd:
      return !token.Is(KeyCode::kEdit, KeyCode::kName, KeyCode::kBackspace, KeyCode::kDel,
                       KeyCode::kIns, KeyCode::kClearEntry);
    default:
      // Other tokens are input for the prompt, unless they are the menu key or carry the alt mark,
      // both of which call for a menu.
      return token.alt_mark || token.Is(KeyCode::kMenuKey);
  }
}

// Finishes the prompt and comes back to the menus, unless that completed the command.
void LeavePrompt(TranslationContext& ctx, const MacroToken& token) {
  // FinishPrompt may itself change the mode, for instance by completing the command, so the menu
  // mode is set only if a prompt mode is still there. Either way no prompt mode remains
  // afterwards, and InterpMToken relies on that.
  FinishPrompt(ctx, &token);
  if (IsPromptMode(ctx.mode)) ctx.mode = Mode::kMenu;
}

// The menu key is used up by starting the command, while a token with the alt mark starts one and
// is then also pressed in the main menu. Anything else is copied, and text switches to the label
// mode first.
void XlReadyKey(TranslationContext& ctx, MacroToken& token) {
  ctx.path.ClearDialogMark();
  if (token.Is(KeyCode::kMenuKey) || token.alt_mark) {
    StartMenuCommand(ctx);
    if (token.alt_mark) XlMenuKey(ctx, token);
    return;
  }
  if (token.IsCharacter() || token.Is(KeyCode::kSpace, KeyCode::kPoint, KeyCode::kCloseBrace)) {
    ctx.mode = Mode::kLabel;
  }
  CopyToken(ctx, token);
}

// The key that ends a label is copied like the text before it; only the mode changes.
void XlLabelKey(TranslationContext& ctx, const MacroToken& token) {
  if (token.IsOfClass(TokenClass::kDirection) ||
      token.Is(KeyCode::kEnter, KeyCode::kEdit, KeyCode::kWindow, KeyCode::kEsc)) {
    ctx.ReturnToReady();
  }
  CopyToken(ctx, token);
}

// The element of a box on which a token leaves the highlight counts as chosen.
void ChooseHighlighted(TranslationContext& ctx, const MacroToken& token) {
  if (ctx.element() == nullptr || !ctx.menu->IsBox()) return;
  // This runs after XlMenuKey has spent a repeat, so a direction key with a count of 3 chooses
  // where its third step ends and not at the two stops before it.
  const bool moved = token.IsOfClass(TokenClass::kDirection) && token.repeat == 0;
  if (token.alt_mark && ctx.In(MenuKind::kComboBox)) {
    ctx.XlAppendKey(ctx.element()->hot_key());
    PressHighlighted(ctx, token);
  } else if (moved && !ctx.translation.combo_dropped) {
    PressHighlighted(ctx, token);
  }
}

// Lets PromptStep judge the token, then acts on its verdict. Without a buffer or a pending command
// the token is dropped.
void PromptKey(TranslationContext& ctx, MacroToken& token) {
  MenuBuffer* buffer = ctx.CurrentBuffer();
  if (buffer == nullptr || ctx.pending_command() == nullptr) return;
  const StepResult result = PromptStep(ctx, *buffer, token);
  // PromptStep gets the context and can change the mode, so the buffer takes over the mode only
  // after the step.
  buffer->mode = ctx.mode;
  switch (result) {
    case StepResult::kEscaped:
      // Marks the token for another pass, which InterpretToken grants only if repeats are left
      // once XlMenuKey has handled this one. The buffer is closed and the path produced before the
      // buffer is backed out.
      token.again = token.partly_spent = true;
      CloseBuffer(ctx);
      XlProduce(ctx);
      XlBackOutBuffer(ctx);
      return XlMenuKey(ctx, token);
    case StepResult::kEntered:
      LeavePrompt(ctx, token);
      return XlMenuKey(ctx, token);
    case StepResult::kLeftImplicitly:
      // The mode changes before FinishPrompt here, so whatever mode that call leaves behind
      // stands. LeavePrompt works the other way round.
      ctx.mode = Mode::kMenu;
      FinishPrompt(ctx, &token);
      return XlMenuKey(ctx, token);
    case StepResult::kCleared:
      buffer->Empty();
      // The emptied buffer stays open and belongs to the pending command, so the next key types
      // into it and Enter can still answer a separator prompt.
      buffer->slash_start = buffer->closed = false;
      buffer->owner = ctx.pending_command();
      return;
    case StepResult::kTyped:
    case StepResult::kNeedsOtherMode:
      return XlAppendToBuffer(ctx, XlTokenText(ctx.translation.model.keywords, token));
    case StepResult::kHandled:
      return;
  }
}

// Interprets one repeat of a token, or all that are left.
bool InterpMToken(TranslationContext& ctx, MacroToken& token) {
  if (ctx.tracing()) TraceToken(ctx, token);
  if (EndsPrompt(ctx.mode, token)) {
    LeavePrompt(ctx, token);
    // The token still has to act on what lies behind the prompt. The recursion goes one level
    // deep, since LeavePrompt leaves no prompt mode and EndsPrompt then gives false.
    return InterpMToken(ctx, token);
  }
  if (OpensHighlightedField(ctx, token)) PressHighlighted(ctx, token);
  if (token.IsOfClass(TokenClass::kOther)) AbandonShortCommand(ctx);

  // The mode is read only now, because opening a field or abandoning a command above can change
  // it.
  switch (ctx.mode) {
    case Mode::kReady:
      XlReadyKey(ctx, token);
      break;
    case Mode::kLabel:
      XlLabelKey(ctx, token);
      break;
    case Mode::kMenu:
      // ChooseHighlighted has to come second, as it looks at the repeats that XlMenuKey leaves.
      XlMenuKey(ctx, token);
      ChooseHighlighted(ctx, token);
      break;
    case Mode::kHelp:
      ctx.translation.reporter.XlShowError(Message::kIllegalInterpreterState);
      return false;
    default:
      // Takes the edit, point, names, files and range modes.
      PromptKey(ctx, token);
  }
  return true;
}

}  // namespace

// The token runs at least once, even with a repeat count of 0. The flag is cleared before each
// pass, so a handler must ask anew every time, and an error drops the remaining repeats.
bool InterpretToken(TranslationContext& ctx, MacroToken token) {
  do {
    token.again = false;
    if (!InterpMToken(ctx, token)) return false;
  } while (token.again && token.repeat > 0 && !ctx.translation.cancelled());
  return true;
}

// CancelDialog calls this while an Esc is still being interpreted, so these keys run nested inside
// that token's pass.
void XlGraphEscape(TranslationContext& ctx) {
  const auto keyword = [&ctx](TokenClass token_class, KeyCode code, int16_t repeat) {
    return MacroToken{.token_class = token_class,
                      .code = code,
                      .repeat = repeat,
                      .text = KeywordText(ctx.translation.model.keywords, code, repeat)};
  };
  const MacroToken enter{.token_class = TokenClass::kSpecial, .code = KeyCode::kEnter, .text = "~"};
  // The second item of the fifth pull-down, and whatever Enter presses after that.
  const MacroToken keys[] = {keyword(TokenClass::kSpecial, KeyCode::kMenuKey, 1),
                             keyword(TokenClass::kDirection, KeyCode::kRight, 4),
                             keyword(TokenClass::kDirection, KeyCode::kDown, 2), enter, enter};
  // From the ready state the menu key simply starts a command. In a menu it would go through
  // MenuKeyAgain, which first tries to complete the old one.
  ctx.ReturnToReady();
  for (const MacroToken& key : keys) {
    if (!InterpretToken(ctx, key)) return;
  }
}

}  // namespace qx::translator
