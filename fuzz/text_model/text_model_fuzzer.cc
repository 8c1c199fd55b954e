// Takes the input as a text model, and translates with it if it loads.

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
  const bool loaded = engine.XlParseProductModel(std::string(data, data + size));
  // A model that shows a message never loads; some fail to load without one.
  Require(!loaded || recording.boxes.empty());
  if (loaded) {
    Require(engine.XlParseTranslateModel(StandardKeys()));
    ExerciseModels(engine, recording.reporter);
  }
  return 0;
}
