/*
 * Manages the slots that hold typed prompt text. A prompt's number plus buffer_base gives its
 * slot, and current_buffer holds that sum, an index into the whole shared area. XlOpenBuffer
 * starts the slot afresh, while XlSelectBuffer returns to it with its text intact. Both expect a
 * pending command.
 */
#include "translator/engine/prompt_buffers.h"

#include <algorithm>

#include "translator/base/text.h"

namespace qx::translator {
namespace {

constexpr size_t kMaxTypedText = 127;

Mode StartMode(ModelCode prompt, Mode current) {
  switch (prompt) {
    case ModelCode::kGetEditA:
    case ModelCode::kGetEdit:
      return Mode::kEdit;
    case ModelCode::kGetName:
      return Mode::kNames;
    case ModelCode::kGetFile:
      return Mode::kFiles;
    default:
      return IsSeparatorPrompt(prompt) ? current : Mode::kPoint;
  }
}

bool StartsAnchored(const TranslationContext& ctx, ModelCode prompt) {
  if (!IsSeparatorPrompt(prompt)) {
    return prompt == ModelCode::kGetRA || prompt == ModelCode::kGetEditA;
  }
  // A separator takes over the anchoring of the slot before its own. An empty optional compares as
  // less than 0, so having no current buffer gives false too.
  return ctx.current_buffer > 0u && ctx.translation.buffers[*ctx.current_buffer - 1].anchored;
}

}  // namespace

bool XlSelectBuffer(TranslationContext& ctx) {
  const int32_t number = ctx.pending_command()->NumberOr(-1);
  if (number < 0 || number >= kBuffersPerContext || ctx.buffer_base + number >= kBufferAreaSize) {
    ctx.Stop(Message::kBufferStackOverflow);
    return false;
  }
  // The count reaches up to the highest number used: prompt 2 makes it at least 3, even if 0 and 1
  // were never opened.
  ctx.buffer_count = std::max<size_t>(ctx.buffer_count, number + 1);
  ctx.current_buffer = ctx.buffer_base + number;
  ctx.mode = ctx.CurrentBuffer()->mode;
  return true;
}

bool XlOpenBuffer(TranslationContext& ctx) {
  const CommandNode& prompt = *ctx.pending_command();
  // Worked out before XlSelectBuffer, which overwrites ctx.mode with the slot's old mode.
  const Mode start_mode = StartMode(prompt.code, ctx.mode);
  if (!XlSelectBuffer(ctx)) return false;
  *ctx.CurrentBuffer() = {.start_mode = start_mode,
                          .mode = start_mode,
                          .anchored = StartsAnchored(ctx, prompt.code),
                          .owner = &prompt};
  ctx.mode = start_mode;
  ctx.XlAppendKey(BufferLetter(prompt.NumberOr(0)));
  return true;
}

void XlAppendToBuffer(TranslationContext& ctx, std::string_view text) {
  MenuBuffer* buffer = ctx.CurrentBuffer();
  if (buffer == nullptr) return;
  ctx.Trace("Adding [%s] to Buffer[%d][%s]", text, *ctx.current_buffer, buffer->text());
  // What fits is kept and the loss is reported. The subtraction relies on `typed` never exceeding
  // the limit.
  const std::string_view accepted = CutToFit(text, kMaxTypedText - buffer->typed.size());
  buffer->typed += accepted;
  if (accepted.size() < text.size()) ctx.ReportIncomplete();
}

void CloseBuffer(TranslationContext& ctx) {
  if (MenuBuffer* buffer = ctx.CurrentBuffer()) buffer->closed = true;
}

bool XlPushBuffers(TranslationContext& ctx) {
  const size_t count = ctx.buffer_count;
  const size_t needed = ctx.buffer_base + 2 * count;
  ctx.Trace("********>>>NBuffers = %d", needed);
  if (needed >= kBufferAreaSize) return false;
  MenuBuffer* first = &ctx.translation.buffers[ctx.buffer_base];
  // With base 4, count 3 and current buffer 5, slots 4 to 6 are copied to 7 to 9, the base becomes
  // 7 and the current buffer 8.
  std::copy_n(first, count, first + count);
  ctx.buffer_base += count;
  if (ctx.current_buffer) *ctx.current_buffer += count;
  return true;
}

}  // namespace qx::translator
