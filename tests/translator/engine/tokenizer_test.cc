/*
 * Checks how macro text is cut into tokens and how the arguments inside a keyword are picked out.
 * A small helper sets up a translation context around one piece of text, asks for a single token
 * and flattens it into a string, so that a table can compare class, code, repeat count and text at
 * once. The key names come from a parsed product model, which has to be loaded before keywords can
 * be recognized.
 */
#include "translator/engine/tokenizer.h"

#include <gtest/gtest.h>

#include "tests/translator/engine/macro_rig.h"
#include "translator/engine/arguments.h"
#include "translator/model/parser.h"

namespace qx::test {
namespace {

using namespace translator;

// The first token of `text`, as "class code repeat text", with "ALT" before a marked one.
std::string FirstToken(const Model& model, Reporter& reporter, std::string_view text, Mode mode) {
  Worksheet worksheet;
  const CancelCheck cancelled = NeverCancelled;
  Translation translation{model, worksheet, reporter, cancelled};
  TranslationContext ctx(translation);
  ctx.mode = mode;
  ctx.cell.unread = text;
  const std::optional<MacroToken> token = XlNextToken(ctx);
  if (!token) return "none";
  return Format("%s%d %d %d %s",
                {token->alt_mark ? "ALT " : "", static_cast<int>(token->token_class),
                 static_cast<int>(token->code), token->repeat, token->text});
}

TEST(Tokenizer, ClassifiesKeysAndKeywords) {
  Recording recording;
  Model model;
  ASSERT_TRUE(
      XlParseProductModel(StandardKeys() + "key pgup \"Page Up\"", model, recording.reporter));
  // Counts are cut to 16 bits: 65538 - 65536 = 2, while 0 and 32768, which is negative as a signed
  // 16-bit number, give 1. A } inside quotation marks does not close a keyword, and one left open
  // is read as plain keys. Cases that give no mode run in kMenu.
  const struct {
    std::string_view text;
    std::string_view token;
    Mode mode = Mode::kMenu;
  } cases[] = {
      {"", "none"},
      {"/x", "0 255 1 /"},
      {"~", "1 1 1 ~"},
      {"}", "2 11 1 }"},
      {"{DOWN 3}x", "3 33 3 {DOWN 3}"},
      {"{d 0}", "3 33 1 {d 0}"},
      {"{d 32768}", "3 33 1 {d 32768}"},
      {"{d 65538}", "3 33 2 {d 65538}"},
      {"{page up 2}", "3 43 2 {page up 2}"},
      {"{beep 2}", "5 83 1 {beep 2}"},
      {"{downx}", "6 255 1 {downx}"},
      {"{alt \"f\"}", "ALT 0 255 1 f"},
      {"{mb f}", "ALT 0 255 1 f"},
      {"{alt fg}", "1 2 1 {alt fg}"},
      {"{let A1,\"}\"}x", "5 99 1 {let A1,\"}\"}"},
      {"{down 3", "0 255 1 {down 3"},
      {"\x02\xA4x", "7 7 1 \x02\xA4"},
      {"\x02\xA4x", "0 255 1 \x02\xA4", Mode::kLabel},
  };
  for (const auto& test : cases) {
    EXPECT_EQ(FirstToken(model, recording.reporter, test.text, test.mode), test.token) << test.text;
  }
}

// Commas and semicolons both separate arguments, the closing brace ends the search, and results
// come back in capitals. For a range the first corner is returned, but only if the second one is a
// cell too.
TEST(Tokenizer, PicksArguments) {
  Recording recording;
  EXPECT_EQ(XlMacroArgument("a1,b2;c3}", 3), "C3");
  EXPECT_EQ(XlMacroArgument("a1,b2},c3", 3), "");
  EXPECT_EQ(XlMacroArgument("a1 b2}", kLeadingWord), "A1");
  EXPECT_EQ(XlMacroRangeArgument("<<other.wk3>>A:B2..C3}", 1, {}), At("B2"));
  EXPECT_EQ(XlMacroRangeArgument("a1..b}", 1, {}), std::nullopt);
}

}  // namespace
}  // namespace qx::test
