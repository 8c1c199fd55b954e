// Each module of the program directory exports its own names and nothing else, as the dynamic
// symbol table that the loader reads shows it. The names are in exports.txt beside this file.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "build_paths.h"
#include "tests/common/process.h"

namespace qx::test {
namespace {

using Names = std::set<std::string>;

// exports.txt: a "[file]" line, then that file's names, separated by spaces and line breaks.
std::map<std::string, Names> ReadExpectedExports() {
  std::ifstream in(QX_SOURCE_DIR "/tests/exports/exports.txt");
  std::map<std::string, Names> exports;
  Names* current = nullptr;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      current = &exports[line.substr(1, line.size() - 2)];
      continue;
    }
    std::istringstream words(line);
    for (std::string name; words >> name;) {
      if (current != nullptr) current->insert(name);
    }
  }
  return exports;
}

// The names that the file defines for others to bind to.
Names ExportedNames(const std::string& file) {
  const ProgramOutcome nm =
      RunProgram({"nm", "--dynamic", "--defined-only", "--format=posix", file});
  EXPECT_EQ(nm.exit_code, 0) << nm.err;
  Names names;
  std::istringstream lines(nm.out);
  for (std::string line; std::getline(lines, line);) {
    names.insert(line.substr(0, line.find(' ')));
  }
  return names;
}

// The names of `names` that `others` lacks, each after a space.
std::string Without(const Names& names, const Names& others) {
  std::string text;
  for (const std::string& name : names) {
    if (!others.contains(name)) text += " " + name;
  }
  return text;
}

class Exports : public testing::TestWithParam<const char*> {};

TEST_P(Exports, AreExactlyTheModulesOwnNames) {
  const std::string module = GetParam();
  const std::map<std::string, Names> expected_exports = ReadExpectedExports();
  ASSERT_TRUE(expected_exports.contains(module)) << "exports.txt has no [" << module << "]";
  const Names& expected = expected_exports.at(module);
  const Names actual = ExportedNames(ProgramPath(module));

  EXPECT_EQ(Without(expected, actual), "") << module << " does not export these";
  EXPECT_EQ(Without(actual, expected), "") << module << " exports these too";
}

INSTANTIATE_TEST_SUITE_P(Modules, Exports,
                         testing::Values("syssvca.so", "syssvcb.so", "charsvc.so", "lmbcls.so",
                                         "pdxdrv.so", "odbcdrv.so", "ifxdrv.so", "mssctl.so",
                                         "eedmctl.so", "dbcore.so", "langsvc.so", "orthochk.so"),
                         [](const testing::TestParamInfo<const char*>& module) {
                           const std::string file = module.param;
                           return file.substr(0, file.find('.'));
                         });

}  // namespace
}  // namespace qx::test
