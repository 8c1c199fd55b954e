// Where all that the translator has to say goes: to a message box, to the log, or to both.
// Texts come in as LMBCS and leave as ANSI.

#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "translator/base/address.h"
#include "translator/base/format.h"
#include "translator/base/message_box.h"
#include "translator/base/messages.h"

namespace qx::translator {

enum class LineEnd : uint8_t { kNone, kCrLf };

class Reporter {
 public:
  using LogStream = std::function<void(std::string_view bytes)>;

  explicit Reporter(MessageBoxes& boxes) : boxes_(boxes) {}

  // ---- The log. While it has no stream, lines are dropped. ----

  void SetLogStream(LogStream stream) { log_ = std::move(stream); }

  // With LineEnd::kNone the next text continues the line.
  void XlLogLine(std::string_view text, LineEnd line_end);
  void XlLogText(std::string_view text) { XlLogLine(text, LineEnd::kCrLf); }
  void XlLogFormat(std::string_view format, FormatValues values) {
    XlLogText(Format(format, values));
  }

  // Whoever writes a trace line asks this first, so that the line is not even built otherwise.
  bool tracing() const { return tracing_; }
  void set_tracing(bool tracing) { tracing_ = tracing; }

  // ---- Errors, which are logged and shown. ----

  // The box has a Help button that leads to the message's topic.
  void XlShowError(Message message, FormatValues values = {});

  // An error in a model file. `line` is the count of line feeds read so far.
  void XlModelError(int line, Message message, FormatValues values = {});

  // ---- Problems with a cell, which are logged under its address and counted. ----

  void XlCellMessage(CellAddress cell, std::string_view text);
  void XlCellMessage(CellAddress cell, Message message, FormatValues values = {});

  int problem_count() const { return problem_count_; }
  void ResetProblemCount() { problem_count_ = 0; }

  // ---- A box alone. ----

  Button XlMessageBox(const BoxRequest& request) { return boxes_.XlMessageBox(request); }

 private:
  MessageBoxes& boxes_;
  LogStream log_;
  bool tracing_ = false;
  int problem_count_ = 0;
};

}  // namespace qx::translator
