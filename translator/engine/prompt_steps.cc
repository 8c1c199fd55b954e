/*
 * Decides what one token means at an open prompt, given the prompt's command and ctx.mode.
 * PromptStep picks a method by the command, and that hands the token to the step for the mode; the
 * point step falls back on the names step, and that on the files step. No text is stored here: the
 * steps change the mode and the buffer's flags, and the StepResult tells the caller the rest.
 */
#include "translator/engine/prompt_steps.h"

#include <optional>

namespace qx::translator {
namespace {

// One token at one prompt.
class Prompt {
 public:
  Prompt(TranslationContext& ctx, MenuBuffer& buffer, const MacroToken& token)
      : ctx_(ctx), buffer_(buffer), token_(token) {}

  StepResult DoGetName() {
    if (ctx_.mode == Mode::kEdit) return XlEditStep();
    if (ctx_.mode != Mode::kNames) return IllegalMode(Message::kIllegalModeInGetName);
    const StepResult result = XlNamesStep();
    if (result != StepResult::kNeedsOtherMode) return result;
    // Only a character gets this far. It counts as typed at once, without a second pass through
    // XlEditStep as OrEdit would make.
    ctx_.mode = Mode::kEdit;
    buffer_.anchored = true;
    return StepResult::kTyped;
  }

  StepResult DoGetFile() {
    if (ctx_.mode == Mode::kEdit) return XlEditStep();
    if (ctx_.mode == Mode::kFiles) return OrEdit(XlFilesStep());
    return IllegalMode(Message::kIllegalModeInGetFile);
  }

  StepResult DoGetRange() {
    if (ctx_.mode == Mode::kEdit) return PointAfterEnter(XlEditStep());
    if (ctx_.mode == Mode::kNames) return PointAfterEnter(OrEdit(XlNamesStep()));
    // Enter or Esc here ends just the selection, and the prompt stays open in point mode. This
    // test must precede the general one below, which would report the prompt as entered or
    // escaped.
    if (ctx_.mode == Mode::kRange && token_.Is(KeyCode::kEnter, KeyCode::kEsc)) {
      ctx_.mode = Mode::kPoint;
      ctx_.CellMessage(Message::kRangeSelectionInMacro);
      return StepResult::kHandled;
    }
    if (ctx_.mode == Mode::kPoint || ctx_.mode == Mode::kRange) {
      return PointAfterEnter(OrEdit(XlPointStep()));
    }
    return IllegalMode(Message::kIllegalModeInGetRange);
  }

  StepResult DoGetCW() {
    if (ctx_.mode == Mode::kEdit) return PointAfterEnter(XlEditStep());
    if (ctx_.mode == Mode::kPoint) return PointAfterEnter(OrEdit(XlPointStep()));
    IllegalMode(Message::kIllegalModeInGetCW);
    // Unlike the other prompts, this one does not swallow the token after the error: the result
    // lets it be typed as it is.
    return StepResult::kNeedsOtherMode;
  }

  StepResult XlEditStep() {
    if (token_.IsCharacter()) {
      buffer_.anchored = true;
      buffer_.slash_start = token_.text == "\\" || token_.text == "/";
      return StepResult::kTyped;
    }
    if (token_.Is(KeyCode::kEdit)) return StepResult::kNeedsOtherMode;
    if (token_.Is(KeyCode::kName)) return RefuseNameList();
    const bool types = token_.IsOfClass(TokenClass::kSpecial, TokenClass::kUnknownCmd);
    // Enter, Esc and the clearing key are tried first. Of the remaining tokens, special and
    // unknown ones are typed, and any other leaves the prompt.
    return CommonKey().value_or(types ? StepResult::kTyped : StepResult::kLeftImplicitly);
  }

 private:
  StepResult XlFilesStep() const {
    // In the files, names and point steps this result arises for characters alone, which is why
    // OrEdit can take it as the start of typing.
    if (token_.IsCharacter()) return StepResult::kNeedsOtherMode;
    return CommonKey().value_or(StepResult::kTyped);
  }

  StepResult XlNamesStep() const {
    return token_.Is(KeyCode::kName) ? RefuseNameList() : XlFilesStep();
  }

  StepResult XlPointStep() {
    if (token_.Is(KeyCode::kPoint)) buffer_.anchored = true;
    // Backspace drops the anchor but, unlike the point key, does not start a range: it goes on to
    // the names step.
    if (token_.Is(KeyCode::kBackspace)) buffer_.anchored = false;
    if (token_.Is(KeyCode::kPoint) || token_.IsOfClass(TokenClass::kDirection)) {
      ctx_.mode = Mode::kRange;
      return StepResult::kHandled;
    }
    return XlNamesStep();
  }

  // The keys that mean the same in every step.
  std::optional<StepResult> CommonKey() const {
    if (token_.Is(KeyCode::kEnter)) return StepResult::kEntered;
    if (token_.Is(KeyCode::kEsc)) return StepResult::kEscaped;
    if (token_.Is(KeyCode::kClearEntry)) return StepResult::kCleared;
    return std::nullopt;
  }

  // What a macro picks from the list of range names depends on the worksheet when it runs.
  StepResult RefuseNameList() const {
    ctx_.CellMessage(Message::kCompleteManually);
    return StepResult::kHandled;
  }

  // A character turns choosing or pointing into typing.
  StepResult OrEdit(StepResult result) {
    if (result != StepResult::kNeedsOtherMode) return result;
    ctx_.mode = Mode::kEdit;
    // The same token is offered again, so the character that ended the pointing is itself typed
    // and anchors the buffer.
    return XlEditStep();
  }

  StepResult PointAfterEnter(StepResult result) {
    // The mode is put back even if the Enter came while editing or choosing a name.
    if (result == StepResult::kEntered) ctx_.mode = Mode::kPoint;
    return result;
  }

  StepResult IllegalMode(Message message) const {
    ctx_.translation.reporter.XlShowError(message);
    return StepResult::kHandled;
  }

  // These are references, so a Prompt must not outlive the call that made it.
  TranslationContext& ctx_;
  MenuBuffer& buffer_;
  const MacroToken& token_;
};

}  // namespace

StepResult PromptStep(TranslationContext& ctx, MenuBuffer& buffer, const MacroToken& token) {
  Prompt prompt(ctx, buffer, token);
  switch (ctx.pending_command()->code) {
    case ModelCode::kGetRA:
    case ModelCode::kGetRU:
      return prompt.DoGetRange();
    case ModelCode::kGetEditA:
    case ModelCode::kGetEdit:
      return prompt.XlEditStep();
    case ModelCode::kGetName:
      return prompt.DoGetName();
    case ModelCode::kGetFile:
      return prompt.DoGetFile();
    case ModelCode::kGetCW:
      return prompt.DoGetCW();
    default:  // GetNum takes no keys.
      // Other codes, kGetSEPCR among them, also end here: the token is used up and the buffer is
      // untouched.
      return StepResult::kHandled;
  }
}

}  // namespace qx::translator
