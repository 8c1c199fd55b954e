/*
 * Rebuilds the menu position from the path alone. XlRewalkPath resets the context, then RewalkByte
 * takes the path byte by byte, and EnterPendingMenu follows each byte that it could walk. Buffers
 * are selected and not opened, so their texts survive. The two functions for backing out shorten
 * the path first and then walk what is left.
 */
#include "translator/engine/rewalk.h"

#include <string>

#include "translator/engine/menu_walker.h"
#include "translator/engine/producer.h"
#include "translator/engine/prompt_buffers.h"

namespace qx::translator {
namespace {

// Offers the first byte of `rest` to the pending command, and says whether that took it.
bool XlFeedPrompt(TranslationContext& ctx, std::string_view rest) {
  const ModelCode code = ctx.pending_command()->code;
  ctx.Trace("Command (%s)", ModelTokenText(code));
  const bool separator = IsSeparatorPrompt(code);
  // A byte that is no buffer letter ends the walk at a prompt, but is passed over at a separator,
  // which stays pending.
  if (!XlIsBufferLetter(rest.front())) return separator;
  if (!separator && (!IsPrompt(code) || code == ModelCode::kGetName)) return false;
  if (!XlSelectBuffer(ctx)) return false;
  // In "/fA" the prompt ends the path, so its buffer stays current and open for more typing. In
  // "/fAB" the first buffer is closed, and "B" goes to the next command.
  if (separator || rest.size() > 1) {
    CloseBuffer(ctx);
    ctx.current_buffer.reset();
    ctx.AdvanceCommand();
    ctx.mode = Mode::kMenu;
  }
  return true;
}

// Walks the byte at `position`, and says whether it could.
bool RewalkByte(TranslationContext& ctx, std::string_view path, size_t position) {
  const char byte = path[position];
  if (byte == kMenuKeyByte || (byte == '/' && position == 0)) {
    EnterMainMenu(ctx);
    ctx.menu_key_flag = byte == kMenuKeyByte;
    return true;
  }
  // Pending commands come before the menu, since a prompt's letter is not a menu key.
  if (ctx.pending_command() != nullptr) return XlFeedPrompt(ctx, path.substr(position));
  if (XlIsBufferLetter(byte)) ctx.CellMessage(Message::kUnexpectedBufferLetter);
  // The result is ignored: a key that no element answers does not stop the walk.
  XlSelectElement(ctx, byte, nullptr);
  return true;
}

// The path is complete already, so entering a menu must not edit it. A dialog's keys begin at
// `walked`.
void EnterPendingMenu(TranslationContext& ctx, size_t walked) {
  Menu* menu = ctx.translation.menus.EnteredBy(ctx.pending_command());
  if (menu == nullptr) return;
  ctx.Trace("Setmenu (%s)", menu->name);
  const MenuPath path = ctx.path;
  XlEnterMenu(ctx, *menu);
  // XlEnterMenu may have reordered a dialog's keys or removed a list box's key. Restoring the copy
  // undoes its dialog mark as well, so the mark is set again below.
  ctx.path = path;
  if (menu->kind == MenuKind::kMenu) ctx.path.ClearDialogMark();
  if (menu->kind == MenuKind::kDialog) ctx.path.SetDialogMark(walked);
}

void TraceRemoval(const TranslationContext& ctx, std::string_view what, std::string_view before) {
  ctx.Trace("%s (%s) to (%s)", what, ShownPath(before), ShownPath(ctx.path.text()));
}

}  // namespace

void XlRewalkPath(TranslationContext& ctx, char key) {
  ctx.menu = nullptr;
  ctx.element_index = 0;
  ctx.commands = {};
  ctx.mode = Mode::kReady;
  ctx.menu_key_flag = false;
  ctx.path.ClearDialogMark();

  const std::string path = ctx.path.text();
  for (size_t walked = 0; walked < path.size() && RewalkByte(ctx, path, walked); ++walked) {
    EnterPendingMenu(ctx, walked + 1);
  }
  // Highlights the element of a key that was taken off the path, leaving its commands pending.
  if (key != '\0' && ctx.mode == Mode::kMenu) XlSelectElement(ctx, key, nullptr);
}

void XlBackOut(TranslationContext& ctx) {
  const std::string before = ctx.path.text();
  const char key = ctx.path.RemoveLastUnproduced() ? before.back() : '\0';
  TraceRemoval(ctx, "Remove", before);
  // With no matching rule, producing the empty path empties out_path too.
  if (ctx.path.empty()) XlProduce(ctx);
  XlRewalkPath(ctx, key);
}

void XlBackOutBuffer(TranslationContext& ctx) {
  const std::string before = ctx.path.text();
  const auto remove_last = [&ctx] {
    // Both paths are trimmed together, so that the key counts as unwritten if it is pressed again.
    if (ctx.out_path.ends_with(ctx.path.last())) ctx.out_path.pop_back();
    ctx.path.RemoveLast();
  };
  char key = '\0';
  // "/fA" loses "A" and "f", and "f" is highlighted again. "/fAB" loses only "B", as the byte
  // before it is another buffer's letter.
  if (XlIsBufferLetter(ctx.path.last())) {
    remove_last();
    if (!XlIsBufferLetter(ctx.path.last())) {
      key = ctx.path.last();
      remove_last();
    }
  }
  TraceRemoval(ctx, "Remove Meta", before);
  XlRewalkPath(ctx, key);
}

}  // namespace qx::translator
