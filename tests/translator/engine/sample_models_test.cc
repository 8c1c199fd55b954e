// A command that has no rule vanishes from a macro without a message, so the models that come with
// the program must leave none out.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/translator/engine/macro_rig.h"
#include "translator/model/parser.h"

namespace qx::test {
namespace {

using namespace translator;

std::string Press(const MenuElement& element) { return Format("{alt %s}", {element.hot_key_text}); }

// Every way to go on after each of `heads`.
Texts Combined(const Texts& heads, const Texts& tails) {
  Texts combined;
  for (const std::string& head : heads) {
    for (const std::string& tail : tails) combined.push_back(head + tail);
  }
  return combined;
}

const MenuNode& MenuNamed(const Model& model, std::string_view name) {
  return *std::ranges::find(model.menus, name, &MenuNode::name);
}

// The keys for each setting of a dialog's field, and none for leaving it alone.
Texts Settings(const Model& model, const MenuElement& field) {
  const CommandNode& command = field.commands.front();
  const std::string key = Press(field);
  if (IsPrompt(command.code)) return {"", key + "A1"};
  if (IsSwitch(command.code)) return {"", key, key + key, key + key + key};
  Texts choices = {""};
  for (const MenuElement& choice : MenuNamed(model, *command.Text(0)).elements) {
    choices.push_back(Press(choice));
  }
  return choices;
}

// The keys of every command under `menu`.
Texts Commands(const Model& model, const MenuNode& menu) {
  if (menu.kind == MenuKind::kDialog) {
    Texts commands = {""};
    for (const MenuElement& element : menu.elements) {
      const bool is_ok = &element == &menu.elements.back();
      commands = Combined(commands, is_ok ? Texts{"~"} : Settings(model, element));
    }
    return commands;
  }
  Texts commands;
  for (const MenuElement& element : menu.elements) {
    const CommandNode& command = element.commands.front();
    const Texts tails = command.code == ModelCode::kSub
                            ? Commands(model, MenuNamed(model, *command.Text(0)))
                            : Texts{""};
    for (const std::string& tail : tails) commands.push_back(element.hot_key_text + tail);
  }
  return commands;
}

TEST(SampleModels, GiveEveryCommandAnOutputOrAMessageOfItsOwn) {
  // The first define of a name holds, and this one tells "no output" from an output of "{--}".
  MacroRig rig("define BlankCellNoOperation \"nothing\"\n" + SampleProductModel(),
               SampleTranslateModel());
  Model model;
  ASSERT_TRUE(XlParseProductModel(SampleProductModel(), model, rig.reporter));
  const Texts commands = Combined({"{alt}"}, Commands(model, MenuNamed(model, kMainMenu)));
  ASSERT_GT(commands.size(), 30u);
  for (const std::string& keys : commands) {
    const bool has_output = rig.TranslateMacro({keys}) != Texts{"nothing"};
    const Texts log = rig.LogLines();
    EXPECT_EQ(log.size(), has_output ? 0u : 1u) << keys << ": " << rig.log;
    EXPECT_EQ(std::ranges::count(log, kManually), 0) << keys;
  }
}

TEST(SampleModels, SpellEveryKeywordAndHaveNoClashingKeys) {
  MacroRig rig(SampleProductModel(), SampleTranslateModel());
  rig.engine.XlDumpModels();
  EXPECT_EQ(rig.log.find("clashes"), std::string::npos);

  Model model;
  ASSERT_TRUE(XlParseProductModel(SampleProductModel(), model, rig.reporter));
  EXPECT_TRUE(
      std::ranges::equal(model.keywords.texts, KeywordTable::rows(), {}, {}, &KeywordRow::name));
}

}  // namespace
}  // namespace qx::test
