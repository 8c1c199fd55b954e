// dbcore.so with the real service drivers, a test template and the recording controller.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

#include "standins/host/database.h"
#include "standins/host/driver.h"
#include "standins/host/request.h"
#include "tests/common/files.h"
#include "tests/core/dialect.h"
#include "tests/core/recording_controller.h"

namespace qx::test {

// The text of a key in the message file.
std::string Message(std::string_view key);

// Nothing is open yet. After each test, nothing may be left allocated or loaded. Each test runs on
// a host of either kind of memory.
class CoreTest : public testing::TestWithParam<host::MemoryMode> {
 protected:
  CoreTest();
  void TearDown() override;

  std::string Configuration() const;
  std::string SetupText() const { return "|CF" + files_.dos("REC"); }

  // Opens the driver and a database, under a template with these overrides.
  void Connect(std::string_view overrides = "");

  void Set(std::string_view setup) { ASSERT_EQ(db_.ExecuteCommand(setup), RC_OK) << setup; }
  void AnswerWith(const Result& result);

  // What the controller has got since the last call.
  std::vector<std::string> Sent() { return std::exchange(controller_.texts, {}); }

  // What a call that succeeded has sent, with a line for each text; otherwise its code.
  std::string Sent(int16_t code);

  // Whether a call failed with that code and the message of that key.
  testing::AssertionResult Failed(int16_t actual, int16_t expected, std::string_view key);

  ScratchDirectory files_;
  RecordingController controller_;
  host::Host host_{GetParam()};
  host::Request request_{host_.memory()};
  host::Driver driver_{host_, "DBCORE"};
  host::Database db_{driver_};
};

// Runs the cases of a fixture on both kinds of host.
#define QX_CORE_TEST_SUITE(Fixture)                                                              \
  INSTANTIATE_TEST_SUITE_P(Memory, Fixture,                                                      \
                           testing::Values(host::MemoryMode::kFixed, host::MemoryMode::kHandle), \
                           CoreMemoryName)

std::string CoreMemoryName(const testing::TestParamInfo<host::MemoryMode>& info);

}  // namespace qx::test
