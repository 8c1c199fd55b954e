#include "translator/engine/cell.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "translator/base/text.h"
#include "translator/engine/flow.h"
#include "translator/engine/interpreter.h"
#include "translator/engine/output.h"
#include "translator/engine/producer.h"
#include "translator/engine/tokenizer.h"

namespace qx::translator {
namespace {

// Whether the token is the first letter of Cancel, Replace or Backup, typed after its command.
bool AnswersConfirmation(const TranslationContext& ctx, const MacroToken& token) {
  if (!token.IsOfClass(TokenClass::kKey) || ctx.menu_key_flag) return false;
  const ControlSequences& sequences = ctx.translation.model.sequences;
  return std::ranges::any_of(
      std::array{&sequences.cancel, &sequences.replace, &sequences.backup},
      [&](const std::string* answer) { return XlSameText(FirstCharacter(*answer), token.text); });
}

void TranslateKey(TranslationContext& ctx, const MacroToken& token) {
  if (!ClaimRoom(ctx)) return;
  if (token.Is(KeyCode::kMenuCreate, KeyCode::kMenuInsert)) {
    ctx.CellMessage(Message::kCompleteManually);
  }
  if (std::exchange(ctx.translation.confirm_pending, false) && AnswersConfirmation(ctx, token)) {
    XlProduce(ctx);
  } else {
    InterpretToken(ctx, token);
  }
}

// Gives false if the macro ends with this token.
bool TranslateToken(TranslationContext& ctx, const MacroToken& token) {
  const bool may_have_rule = !token.IsOfClass(TokenClass::kKey, TokenClass::kSpecial);
  if (may_have_rule && XlKeywordXlate(ctx, token)) return true;
  if (!ChangesFlow(ctx, token)) {
    TranslateKey(ctx, token);
  } else if (!FollowFlow(ctx, token)) {
    return false;
  }
  ctx.translation.graph_pending = false;
  return !ctx.cell.stopped;
}

// Gives false if the macro ends before the text does.
bool TranslateTokens(TranslationContext& ctx) {
  do {
    while (const std::optional<MacroToken> token = XlNextToken(ctx)) {
      if (!TranslateToken(ctx, *token) || ctx.translation.cancelled()) return false;
    }
    XlProduce(ctx);  // Its rule may feed in more keys.
  } while (!ctx.cell.incoming.empty());
  return true;
}

// An empty cell would end the new macro.
void FillBlankOutput(TranslationContext& ctx) {
  if (const ModelText& filler = ctx.translation.blank_cell_text) {
    XlPutText(ctx, *filler);
  } else {
    ctx.CellMessage(Message::kBlankCell);
  }
}

}  // namespace

bool XlTranslateCell(TranslationContext& ctx, const CellNode& cell) {
  ctx.cell = {.address = cell.address, .unread = cell.text};
  if (ctx.depth >= ctx.translation.max_depth) {
    ctx.translation.max_depth = ctx.depth + 1;
    ctx.Trace("******>>>Depth = %d", ctx.translation.max_depth);
  }
  const std::string address = ctx.tracing() ? XlCellAddressText(cell.address) : std::string();
  ctx.Trace("Translating [%s] [%s]", address, cell.text);
  if (ctx.mode == Mode::kLabel) {
    ctx.mode = Mode::kReady;
    ctx.path.ClearDialogMark();
  }

  const bool goes_on = TranslateTokens(ctx);
  if (ctx.translation.cancelled()) return false;
  if (ctx.cell.stopped) {
    // An error has cut the translation short: the keys it did not reach stay as they were.
    XlPutText(ctx, ctx.cell.incoming);
    XlPutText(ctx, ctx.cell.unread);
  } else if (ctx.cell.output.empty() && !ctx.menu_key_flag) {
    // Keys after the end of the macro never run, and stand only in a cell that has nothing else.
    XlPutText(ctx, ctx.cell.unread);
  }
  if (ctx.cell.output.empty()) FillBlankOutput(ctx);
  ctx.Trace("[%s] [%s] to [%s]", address, cell.text, ctx.cell.output);
  return goes_on;
}

}  // namespace qx::translator
