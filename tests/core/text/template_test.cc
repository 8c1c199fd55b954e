/*
 * Loads variants of one valid template file and checks either the texts that can then be read or
 * the name of the error. Variants are made by replacing a piece of the file or by overriding an
 * entry before it is built.
 */
#include "core/text/template.h"

#include <gtest/gtest.h>

#include "tests/core/dialect.h"

namespace qx::core {
namespace {

using test::Replaced;
using test::TestTemplate;

// Load returns null when it succeeds, which is turned into a word so that one comparison covers
// both results.
std::string_view Load(Template& dialect, const std::string& file) {
  const ErrorName failure = dialect.Load(file, Converter());
  return failure != nullptr ? failure : "loaded";
}

TEST(Template, ReadsEveryFormOfTheFile) {
  const std::string file = TestTemplate();
  std::string ignoring_nothing = file;
  std::erase(ignoring_nothing, '\n');
  // All four forms must load alike. Line breaks may be missing, or stand among the hexadecimal
  // digits or inside a text, and the header may be longer than usual. A zero byte ends a text as
  // well as 0x1E does, and what follows the last text is ignored.
  for (const std::string& form : {
           ignoring_nothing,
           Replaced(file, "000814de",
                    "00\x1E\x1E"
                    "0814\nde"),
           Replaced(Replaced(file, "0008", "000a"), "\n80", "ffffffff\n80"),
           Replaced(file, "NULL\x1E", std::string("NU\nLL\0", 6)) + "junk",
       }) {
    Template dialect;
    ASSERT_EQ(Load(dialect, form), "loaded");
    EXPECT_EQ(dialect.text(-36), "NULL");
    EXPECT_EQ(dialect.text(112), "%1(%2)");
    EXPECT_EQ(dialect.text(113), "");
    EXPECT_EQ(dialect.text(-91), "");
  }
}

// A failed load must leave the earlier template usable, so the same object is kept for all the
// cases and entry -36 is read after each. A digit that is not hexadecimal, as in 14dg, damages the
// file, whereas 14df14df reads well but is the wrong version.
TEST(Template, RefusesADamagedFileAndStaysAsItWas) {
  const std::string file = TestTemplate();
  const std::string size = file.substr(file.find("00cb005a"), 12);
  const std::pair<std::string, const char*> cases[] = {
      {"", "TPL_NAME"},
      {"ab", "TPL_FILE"},
      {Replaced(file, "xyz", "xy"), "TPL_FILE"},
      {Replaced(file, "14de14de", "14dg14de"), "TPL_FILE"},
      {Replaced(file, "14de14de", "14df14df"), "TPL_VER"},
      {Replaced(file, "00cb005a", "00cb00cc"), "TPL_FILE"},
      {Replaced(file, size, "00cb005a0100"), "TPL_FILE"},
      {Replaced(file, size, "00cb005afe00"), "TPL_FILE"},
      {Replaced(file, "00000000\x1E", "00000000x\x1E"), "TPL_FILE"},
      {file.substr(0, file.size() - 2), "TPL_FILE"},
      {TestTemplate("-3 = ~~~~~~~~~~~~()-+.E[]{}"), "TPL_FILE"},
      {TestTemplate("-3 = ~\"\"\"\"\"~'~~~~()-+.E[]{}%"), "TPL_FILE"},
      {TestTemplate("-30 ="), "TPL_FILE"},
      {TestTemplate("-38 = " + std::string(61, 'x')), "TPL_FILE"},
  };
  Template dialect;
  Load(dialect, file);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(Load(dialect, cases[i].first), cases[i].second) << i;
    EXPECT_EQ(dialect.text(-36), "NULL");
  }
}

// What is kept of entry -37 is not the sample but a picture, in which the parts of the date give
// way to codes and the punctuation stays where it was.
TEST(Template, TurnsSampleDatesIntoPictures) {
  const std::pair<std::string, const char*> cases[] = {
      {"'1987-01-06 02:03:04.085'", "'0102-03-04 05:06:07.008'"},
      {"x97", "012"},
      {"97", "12"},
      {"0.00 Jan 6", "0.0 $ 4"},
  };
  for (const auto& [sample, picture] : cases) {
    Template dialect;
    ASSERT_EQ(Load(dialect, TestTemplate("-37 = " + sample)), "loaded");
    EXPECT_EQ(dialect.text(-37), picture);
  }
}

}  // namespace
}  // namespace qx::core
