/*
 * Runs the driver against the recording controller and turns what comes back into strings that
 * tests can compare. The constructor only writes the files; Connect rewrites the template and
 * opens driver and database, so it has to come before any command.
 */
#include "tests/core/fixture.h"

#include "build_paths.h"

namespace qx::test {

std::string Message(std::string_view key) {
  // The NUL put in front lets the first entry match like the later ones. Key K is looked up as
  // NUL, "K=", and c_str() ends the text at the next NUL.
  const std::string file = '\0' + ReadFile(QX_BIN_DIR "/DBCORE.MSG");
  const std::string start = '\0' + std::string(key) + '=';
  return file.substr(file.find(start)).c_str() + start.size();
}

std::string CoreMemoryName(const testing::TestParamInfo<host::MemoryMode>& info) {
  return info.param == host::MemoryMode::kFixed ? "Fixed" : "Handles";
}

CoreTest::CoreTest() {
  host_.ProvideModule("RECCTL", &RecordingController::Callback);
  files_.Write("REC.INI", Configuration());
  files_.Write("REC.TPL", TestTemplate());
}

void CoreTest::TearDown() {
  // The database closes before its driver, and Problems comes last to see what is still held.
  EXPECT_EQ(db_.Close(), RC_OK);
  EXPECT_EQ(driver_.Close(), RC_OK);
  request_.Clear();
  EXPECT_EQ(host_.Problems(), "");
}

std::string CoreTest::Configuration() const {
  return "message=DBCORE.MSG\ndblibwin=RECCTL\ndbchar=850,Multilingual\ndbchar=437 US\ntemplate=" +
         files_.dos("REC.TPL") + "\n";
}

void CoreTest::Connect(std::string_view overrides) {
  files_.Write("REC.TPL", TestTemplate(overrides));
  ASSERT_EQ(driver_.Open({.options = SetupText()}), RC_OK) << driver_.last_error().message;
  ASSERT_EQ(db_.Open({.name = "shop"}), RC_OK) << driver_.last_error().message;
  // Drops the texts of logging in and opening.
  Sent();
}

void CoreTest::AnswerWith(const Result& result) {
  controller_.answer = [result](const std::string&) { return result; };
}

std::string CoreTest::Sent(int16_t code) {
  std::string lines;
  for (const std::string& text : Sent()) lines += (lines.empty() ? "" : "\n") + text;
  return code == RC_OK ? lines : std::to_string(code) + ": " + driver_.last_error().message;
}

testing::AssertionResult CoreTest::Failed(int16_t actual, int16_t expected, std::string_view key) {
  const std::string& message = driver_.last_error().message;
  if (actual == expected && message == Message(key)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "got " << actual << ", last error: " << message;
}

}  // namespace qx::test
