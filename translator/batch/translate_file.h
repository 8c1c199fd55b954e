// Translating one worksheet file. Whatever fails, and whenever Cancel comes, every file that
// existed is as it was.

#pragma once

#include <string>

#include "translator/base/cancel.h"
#include "translator/base/reporter.h"
#include "translator/batch/options.h"
#include "translator/engine/engine.h"

namespace qx::translator {

// What lasts from one batch to the next.
struct Translator {
  Engine& engine;
  Reporter& reporter;
  Options options = {};
};

struct FileJob {
  std::string input;
  std::string output;
  bool in_place = false;  // The two paths lead to one directory.

  // In place, the name that the worksheet gets as it was.
  std::string backup() const;

  // Otherwise, the worksheet's companion file and its copy.
  std::string input_companion() const;
  std::string output_companion() const;
};

// Logs the job's three paths.
void LogFileJob(const FileJob& job, Reporter& reporter);

// Gives false after Cancel and after a reported failure. The reporter counts the cells' problems.
bool XlTranslateFile(const Translator& translator, const FileJob& job,
                     const CancelCheck& cancelled = NeverCancelled);

}  // namespace qx::translator
