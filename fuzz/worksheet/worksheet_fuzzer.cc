// Takes the input as a worksheet file, and its lines as the cells of a macro, and translates both
// with the sample models.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "tests/translator/engine/fuzz_rig.h"
#include "tests/translator/engine/macro_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qx::test;
  static MacroRig rig(SampleProductModel(), SampleTranslateModel());
  rig.log.clear();
  rig.boxes.clear();
  rig.reporter.set_tracing(size % 8 == 0);

  const std::string input(data, data + size);
  TranslateAndReadBack(rig.engine, rig.reporter, input);

  Texts cells;
  std::istringstream lines(input);
  for (std::string line; std::getline(lines, line);) cells.push_back(line);
  TranslateAndReadBack(rig.engine, rig.reporter,
                       WorksheetBuilder().Macro("\\A", "A1", cells).Build());
  return 0;
}
