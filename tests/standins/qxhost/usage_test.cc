/*
 * Runs qxhost as a process of its own and tells from its exit code how far a command line got. A
 * refused one ends with 2; an accepted one ends with 1, because the driver it then tries to load
 * does not exist.
 */
#include <gmock/gmock.h>

#include "tests/common/process.h"

namespace qx::qxhost {
namespace {

using testing::HasSubstr;

// With a driver that does not exist, a command line that is accepted ends with 1.
test::ProgramOutcome Qxhost(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), {test::ProgramPath("qxhost"), "--driver", "ABSENT"});
  return test::RunProgram(arguments);
}

TEST(QxhostUsage, BadUsageIsRefusedBeforeAnythingIsOpened) {
  // Mostly near misses of valid lines: a text column without a size or with size 0, an update that
  // sets nothing, == for an operator, and a blank or empty value to compare with.
  const std::vector<std::string> cases[] = {
      {},
      {"select"},
      {"create", "T"},
      {"create", "T", "A:text"},
      {"create", "T", "A:blob"},
      {"create", "T", "A:text:0"},
      {"create", "T", "A:double:key"},
      {"update", "T", "--where", "A", "=", "1"},
      {"delete", "T", "--where", "A", "=="},
      {"delete", "T", "--where", "A", "==", "1"},
      {"delete", "T", "--where", "A", "=", " \t"},
      {"delete", "T", "--where", "A", "=", ""},
      {"delete", "T", "--where", "A", "=", "1", "2"},
  };
  for (const auto& arguments : cases) {
    EXPECT_EQ(Qxhost(arguments).exit_code, 2) << testing::PrintToString(arguments);
  }
  EXPECT_THAT(Qxhost({"slect", "T"}).err, HasSubstr("slect is no command"));
}

TEST(QxhostUsage, AValueMayLookLikeAnOptionOrACommand) {
  // Here --x is the value of A, the empty text is a value that may be set, and "drop" is a
  // pattern. The message about the driver shows that parsing was over.
  const test::ProgramOutcome outcome =
      Qxhost({"update", "tables", "--set", "A", "--x", "--set", "B", "", "--where", "A", "<", "-5",
              "--where", "B", "like", "drop"});
  EXPECT_EQ(outcome.exit_code, 1);
  EXPECT_THAT(outcome.err, HasSubstr("cannot load the driver ABSENT (return code 12)"));
}

}  // namespace
}  // namespace qx::qxhost
