/*
 * Collects a cell's new text up to a byte limit. The functions here that write all end in
 * XlPutText, and cell.cut is the state they share: once it is set, further text is dropped.
 */
#include "translator/engine/output.h"

#include <string>
#include <utility>

#include "translator/base/text.h"

namespace qx::translator {
namespace {

void ReportCut(TranslationContext& ctx) {
  if (!std::exchange(ctx.cell.cut, true)) ctx.CellMessage(Message::kCellTooLong);
}

std::string MenuKeyText(const KeywordTable& keywords) {
  // A menu key whose text is empty counts as having none.
  const bool spelt = !keywords.TextOf(KeyCode::kMenuKey).value_or("").empty();
  return spelt ? KeywordText(keywords, KeyCode::kMenuKey) : "{alt}";
}

}  // namespace

void XlPutText(TranslationContext& ctx, std::string_view text) {
  if (ctx.cell.cut) return;
  std::string& output = ctx.cell.output;
  output += text;
  if (output.size() <= kMaxCellText) return;
  output.resize(CutToFit(output, kMaxCellText).size());
  ReportCut(ctx);
}

void XlEmit(TranslationContext& ctx, std::string_view model_text) {
  std::string text;
  for (const char byte : model_text) {
    if (byte == kMenuKeyByte) {
      text += MenuKeyText(ctx.translation.model.keywords);
    } else {
      text += byte;
    }
  }
  ctx.Trace("Emit(%s)", text);
  XlPutText(ctx, text);
}

void CopyToken(TranslationContext& ctx, const MacroToken& token) {
  const std::string text = XlTokenText(ctx.translation.model.keywords, token);
  ctx.Trace("Emit(%s)", text);
  XlPutText(ctx, text);
}

void XlPutBuffer(TranslationContext& ctx, char letter) {
  MenuBuffer* buffer = ctx.Buffer(letter);
  if (buffer == nullptr) return;
  const int number = BufferNumber(letter);
  ctx.Trace("ADDING BUFFER [%d][%d][%s]", number, ctx.buffer_base + number, buffer->text());
  // Of "A1..B2" with 4 bytes consumed, only "B2" is written. Code that shortens `typed` must lower
  // `consumed` too, or substr throws.
  XlPutText(ctx, std::string_view(buffer->typed).substr(buffer->consumed));
  buffer->consumed = buffer->typed.size();
  buffer->mode = buffer->start_mode;
}

// The flag decides, not the size: if a two-byte character arrives at 510 bytes, it is dropped
// whole and the cut output stays below the limit.
bool ClaimRoom(TranslationContext& ctx) {
  if (ctx.cell.output.size() == kMaxCellText) ReportCut(ctx);
  return !ctx.cell.cut;
}

}  // namespace qx::translator
