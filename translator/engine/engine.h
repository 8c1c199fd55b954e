// The translation engine as the batch sees it: the loaded models, and the translation of one
// worksheet's macros by them. It works on bytes in memory; finding and writing files is the
// caller's business.

#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "translator/base/cancel.h"
#include "translator/base/reporter.h"
#include "translator/worksheet/worksheet.h"

namespace qx::translator {

// Starts with empty models. Once loading has failed it is fit only to be destroyed.
class Engine {
 public:
  explicit Engine(Reporter& reporter);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // Each takes the contents of a text model, and gives false after a reported error. The translate
  // model comes second, and completes the load.
  bool XlParseProductModel(std::string_view text);
  bool XlParseTranslateModel(std::string_view text);

  // Loads the contents of a compiled model in place of the two texts. Gives false, with no message,
  // for a damaged one.
  bool XlReadModFile(std::string_view bytes);

  // The contents of the compiled model for what is loaded.
  std::string XlWriteModFile() const;

  // Writes the models to the log.
  void XlDumpModels() const;

  // Gives each cell that its macro changes a `new_text`. Returns soon after `cancelled` says so.
  // Nothing carries over from one worksheet to the next.
  void XlTranslateMacros(Worksheet& worksheet, const CancelCheck& cancelled = NeverCancelled);

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace qx::translator
