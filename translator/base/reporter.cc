/*
 * Sends translator texts on in LMBCS or ANSI as the receiver needs. The log methods end in
 * XlLogLine, which converts to ANSI itself, so callers hand it LMBCS, while a box gets text
 * converted beforehand. Cell problems are logged and counted but open no box.
 */
#include "translator/base/reporter.h"

#include <string>

#include "translator/base/text.h"

namespace qx::translator {

void Reporter::XlLogLine(std::string_view text, LineEnd line_end) {
  if (!log_) return;
  // A text that ends a line of its own keeps that line end, and gets another.
  std::string bytes = XlLmbcsToAnsi(text);
  // Added after the conversion, which may cut a long text, so the line end survives the cut.
  if (line_end == LineEnd::kCrLf) bytes += "\r\n";
  log_(bytes);
}

void Reporter::XlShowError(Message message, FormatValues values) {
  const std::string text = XlMessageText(message, values);
  XlLogText(text);
  XlMessageBox({.text = XlLmbcsToAnsi(text),
                .caption = Message::kTitle,
                .buttons = ButtonSet::kHelpOk,
                .icon = BoxIcon::kWarning,
                .help_context = message});
}

void Reporter::XlModelError(int line, Message message, FormatValues values) {
  const std::string text = Format("[%d] %s", {line, XlMessageText(message, values)});
  XlLogText(text);
  XlMessageBox(
      {.text = XlLmbcsToAnsi(text), .caption = Message::kTitle, .icon = BoxIcon::kWarning});
}

void Reporter::XlCellMessage(CellAddress cell, std::string_view text) {
  // Message::kCellTooLong has a place of its own for the address.
  constexpr std::string_view kAddressField = "[%s] ";
  // Dropped so that the address, put in front below, does not follow an unfilled field.
  if (text.starts_with(kAddressField)) text.remove_prefix(kAddressField.size());
  XlLogFormat("[%s] %s", {XlCellAddressText(cell), text});
  // Counts even while no log stream is set.
  ++problem_count_;
}

void Reporter::XlCellMessage(CellAddress cell, Message message, FormatValues values) {
  XlCellMessage(cell, XlMessageText(message, values));
}

}  // namespace qx::translator
