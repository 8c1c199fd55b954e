// Batches without a display, by the sample models, between two scratch directories.

#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/common/files.h"
#include "tests/translator/engine/macro_rig.h"
#include "translator/batch/batch.h"

namespace qx::translator {

inline const std::string kAskInPlace =
    "Translated files will write over originals. Create backup copies and continue?";
inline const std::string kAskBackups =
    "Existing backup copies will be written over. Continue translation?";
inline const std::string kAskTargets =
    "Translated files will write over files with the same name. Continue translation?";
inline const std::string kNoneTranslated = "0 file(s) translated";
inline const std::string kOneTranslated = "1 file(s) translated";

// Puts one macro, \A at A1, into an otherwise default worksheet, so that two files built here
// differ by their macro alone.
inline std::string WorksheetWith(const std::string& macro) {
  return test::WorksheetBuilder().Macro("\\A", "A1", {macro}).Build();
}

// By the sample models the first of these translates into the second.
inline const std::string kOldWorksheet = WorksheetWith("{alt}fsnabc~");
inline const std::string kNewWorksheet = WorksheetWith(R"({store "abc"})");

using Files = std::map<std::string, std::string>;

// Every file but the finished log, with its contents.
inline Files FilesIn(const test::ScratchDirectory& directory) {
  Files files;
  for (const std::string& name : directory.Names()) files[name] = directory.Read(name);
  // Only the log's finished name is dropped, so a temporary left behind still shows. Where there
  // is no log, erase does nothing.
  files.erase("XLLOAD.LOG");
  return files;
}

// Each test gets a new Batch, with its own scratch directories, engine and reporter, but the
// batches within one test share them.
class Batch : public ::testing::Test, public test::MacroRig {
 protected:
  Batch() : MacroRig(test::SampleProductModel(), test::SampleTranslateModel()) {}

  // Afterwards `boxes` has those of this batch.
  bool TranslateTo(const std::string& directory, const std::vector<std::string>& names,
                   BatchProgress&& progress = {}) {
    // Without clearing, checks of the whole list would also see the boxes of earlier batches.
    boxes.clear();
    // Set at each call, so a test may change options_ between batches.
    reporter.set_tracing(options_.trace);
    return XlTranslateSelection({engine, reporter, options_}, {source_.dos(), directory, names},
                                progress);
  }

  Options options_;
  test::ScratchDirectory source_;
  test::ScratchDirectory target_;
};

}  // namespace qx::translator
