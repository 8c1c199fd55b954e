// The Translate command: the questions, the selected worksheets one by one, and the outcome.

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "translator/batch/translate_file.h"

namespace qx::translator {

inline constexpr size_t kMaxBatchFiles = 1024;

struct Selection {
  std::string source_directory;
  std::string target_directory;
  std::vector<std::string> names;  // Of worksheets in the source directory, as spelt there.
};

// What shows a batch while it runs. This one shows nothing.
class BatchProgress {
 public:
  virtual ~BatchProgress() = default;

  // The questions come before the beginning, and the outcome after the end.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}

  // `index` is the file's place in the selection.
  virtual void BeginFile(size_t /*index*/) {}
  virtual void EndFile(size_t /*index*/) {}

  // The batch's CancelCheck.
  virtual bool XlPumpMessages() { return false; }
};

// Gives false if the user declined or the target directory takes no files.
bool XlTranslateSelection(const Translator& translator, Selection selection,
                          BatchProgress& progress);

}  // namespace qx::translator
