// Is the translator's time linear in the cells, and how long can Cancel go unnoticed?

#include <algorithm>
#include <chrono>
#include <string>

#include "bench/harness/compare.h"
#include "platform/path.h"
#include "tests/common/files.h"
#include "tests/common/settings.h"
#include "tests/translator/common/recording.h"
#include "tests/translator/common/worksheet_builder.h"
#include "translator/batch/models.h"
#include "translator/batch/translate_file.h"

namespace qx::translator {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kLargeCells = 200'000;
constexpr int kSmallCells = kLargeCells / 10;
// One macro cell and 39 labels make a row, so the large worksheet has 5,000 rows and the small one
// 500.
constexpr int kCellsPerMacroCell = 40;
constexpr int kMacroLength = 5;
constexpr double kNoticeableSeconds = 0.1;

// Column A holds the macros, and the other columns hold labels. The file goes row by row.
std::string MakeWorksheet(int cells) {
  test::WorksheetBuilder builder;
  const int rows = cells / kCellsPerMacroCell;
  for (int row = 0; row < rows; ++row) {
    const CellAddress first = {.row = static_cast<uint16_t>(row)};
    const std::string number = std::to_string(row);
    // Only the first row of a macro gets a name. Rows 0 to 4 make up STEP0, and the last macro,
    // STEP4995, ends with {quit} in row 4999.
    if (row % kMacroLength == 0) builder.Name("STEP" + number, first);
    const bool ends_macro = row % kMacroLength == kMacroLength - 1;
    builder.Label(first, "{alt}fsnplan" + number + (ends_macro ? "~{quit}" : "~{down 2}"));
    for (uint8_t column = 1; column < kCellsPerMacroCell; ++column) {
      builder.Label({.row = first.row, .column = column}, "Quarter total " + number);
    }
  }
  return builder.Build();
}

class Workbench {
 public:
  Workbench() {
    bench::Require(XlLoadModels(engine_, recording_.reporter, {.text_models = true},
                                *platform::ProgramDirectory()) == LoadResult::kReady,
                   "the models load");
    source_.Write("LARGE.WK3", MakeWorksheet(kLargeCells));
    source_.Write("SMALL.WK3", MakeWorksheet(kSmallCells));
  }

  // From the file on the disk to the synced translation.
  void Translate(const std::string& name, const CancelCheck& cancelled = NeverCancelled) {
    const FileJob job = {.input = source_.dos(name), .output = target_.dos(name)};
    // The reporter is shared by all translations of this workbench, so the file must translate and
    // the reporter must still hold no problem.
    bench::Require(XlTranslateFile({engine_, recording_.reporter}, job, cancelled) &&
                       recording_.reporter.problem_count() == 0,
                   "the worksheet translates");
  }

  std::string Result(const std::string& name) const { return target_.Read(name); }

 private:
  // Loading the text models writes the compiled one into the current directory.
  test::ScratchDirectory work_;
  // The order of the members matters. The directory is changed before the constructor's body loads
  // the models, and as members are destroyed in reverse, this one goes before the directory that
  // it names.
  test::ScopedCurrentDirectory in_work_{work_.dos()};
  test::Recording recording_;
  Engine engine_{recording_.reporter};
  test::ScratchDirectory source_;
  test::ScratchDirectory target_;
};

double LongestSecondsBetweenCancelChecks(Workbench& workbench) {
  Clock::duration longest{};
  // The clock starts before the translation, so the time up to the first check counts as a wait
  // too.
  Clock::time_point last = Clock::now();
  const CancelCheck check = [&] {
    const Clock::time_point now = Clock::now();
    longest = std::max(longest, now - last);
    last = now;
    // The answer is always to go on, so the whole worksheet is measured.
    return false;
  };
  workbench.Translate("LARGE.WK3", check);
  // One more check closes the last interval. With checks at 0.02 s and 0.05 s and an end at 0.09
  // s, the longest wait is the final 0.04 s, which would otherwise be missed.
  check();
  return std::chrono::duration<double>(longest).count();
}

void Run() {
  Workbench workbench;
  const auto translate_large = [&] { workbench.Translate("LARGE.WK3"); };
  const auto translate_small = [&] {
    // Ten small worksheets hold as many cells as the large one, so linear time gives a ratio near
    // 1. Quadratic time would give about 10, far above the limit of 1.5.
    for (int i = 0; i < kLargeCells / kSmallCells; ++i) workbench.Translate("SMALL.WK3");
  };
  bench::Compare("200,000 cells, 5,000 of them macros", {"one worksheet", translate_large},
                 {"ten small ones", translate_small}, bench::AtMost(1.5));
  // This reads the file that the comparison left behind, so it has to come after it. Row 4999 is
  // the last row, so finding its plan shows that the translation reached the end.
  bench::Require(workbench.Result("LARGE.WK3").find(R"({store "plan4999"})") != std::string::npos,
                 "the last macro is translated");
  bench::Report("longest wait for Cancel", "s",
                {"xltool", LongestSecondsBetweenCancelChecks(workbench)},
                {"noticeable", kNoticeableSeconds}, bench::AtMost(1));
}

}  // namespace
}  // namespace qx::translator

int main() { qx::translator::Run(); }
