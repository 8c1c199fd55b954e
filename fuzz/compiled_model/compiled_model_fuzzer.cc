// Takes the input as a compiled model, and translates with it if it loads.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/translator/engine/fuzz_rig.h"
#include "tests/translator/engine/macro_rig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qx::test;
  static Recording recording;
  recording.log.clear();
  recording.boxes.clear();

  qx::translator::Engine engine(recording.reporter);
  if (engine.XlReadModFile(std::string(data, data + size))) {
    ExerciseModels(engine, recording.reporter);
  }
  return 0;
}
