// Takes the input as a text model, and translates with as much of it as loads.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/translator/engine/fuzz_rig.h"
#include "tests/translator/engine/macro_rig.h"

namespace {

bool MentionsProc(std::string text) {
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find("proc") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qx::test;
  static Recording recording;
  recording.log.clear();
  recording.boxes.clear();

  const std::string text(data, data + size);
  qx::translator::Engine engine(recording.reporter);
  const bool loaded = engine.XlParseProductModel(text);
  // Every failure says why, except a proc's command list that does not end its line.
  Require(loaded ? recording.boxes.empty() : !recording.boxes.empty() || MentionsProc(text));
  // A model that stopped short is still used, with what it held before the error.
  Require(engine.XlParseTranslateModel(StandardKeys()));
  ExerciseModels(engine, recording.reporter, loaded);
  return 0;
}
