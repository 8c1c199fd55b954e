/*
 * Expands patterns against one fixed set of arguments and compares the text, the place of an error
 * or the kind of failure. Each expansion gets a new output area and its own copy of the arguments,
 * so no case depends on the one before. Conditions take the same path: their nodes go into a slot
 * and the pattern %w writes them out. Only the digits that a pattern counts with outlast an
 * expansion, because they are changed in the pattern itself.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/text/expansion.h"
#include "core/text/host_refs.h"
#include "tests/core/dialect.h"

namespace qx::core {
namespace {

constexpr const char* kNames[] = {"a", "b", "c"};

// The operands are indexes into the same array of nodes, not pointers, and NO_OPERAND marks an
// unused one. Being 16-bit, they reach no further than node 32767.
ConditionNode Operator(int16_t code, int a, int b) {
  const OperatorValue op = {code, {static_cast<int16_t>(a), static_cast<int16_t>(b), NO_OPERAND}};
  return {.value = {.op = op}, .kind = NODE_OPERATOR};
}

class Expander : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(dialect_.Load(test::TestTemplate("3 = %1%%%x."), converter_), nullptr);
    call_[kTableSlot] = term::Name{"T"};
    call_[kColumnsSlot] = NameList(kNames, 3, NameClass::kPlain);
    call_[kTestSlot] = term::Test{0x8000};
    call_[kExtraSlot] = term::Marker{7, true};
  }

  // The text, or what went wrong.
  std::string Expand(std::span<char> pattern, size_t room = 200) {
    // The size of the area is the limit under test. The markers are copied out below because the
    // output ends with this function.
    std::vector<char> area(room);
    Expansion expansion = {dialect_, settings_, converter_, Output(area)};
    expansion.scope = scope_;
    PatternCall call = call_;
    CoreExpandPattern(expansion, pattern, call);
    Output& out = expansion.out;
    out.Finish();
    markers_ = out.parameter_numbers();
    if (out.outcome() == Outcome::kFull) return "full";
    if (out.outcome() == Outcome::kBadData) return "bad data";
    return (out.ok() ? "" : "error " + std::to_string(out.error_position()) + ": ") +
           std::string(out.text());
  }

  // Takes the pattern by value, since expanding needs characters that it may change and a literal
  // has none.
  std::string Expand(std::string pattern, size_t room = 200) {
    return Expand(std::span(pattern), room);
  }

  // Only the address of the nodes is stored, without their number, so the vector must outlive the
  // call and a wrong index is not noticed here.
  std::string Condition(const std::vector<ConditionNode>& nodes, size_t room = 200) {
    call_[kConditionSlot] = term::Node{nodes.data()};
    return Expand("%w", room);
  }

  Template dialect_;
  CoreSettings settings_;
  Converter converter_;
  PatternCall call_;
  Scope scope_;
  std::vector<int16_t> markers_;
};

// Braces repeat for each item and write their last character only between items, so {%c,} gives
// a,b,c. Brackets vanish whole when what they hold has no value, as [y%v] does without values.
// Outside brackets an empty list still leaves its comma.
TEST_F(Expander, FollowsThePatternLanguage) {
  const std::pair<const char*, const char*> cases[] = {
      {"x[y%v]%v[y]", "x"},
      {"[x%t-%v-]z", "xT-z"},
      {"[%v[%t]{%c}][%r-]", "-"},
      {"[%t][%r-]", "T"},
      {"({%c,})", "(a,b,c)"},
      {"{%c%m+.}", "a+.b+.c"},
      {"{%v,}[{%v,}]", ","},
      {"{%t,}", "T"},
      {"[%iyes][%ino][%r-]", "yes-"},
      {"[%j%tthere]%j%t", "thereT"},
      {"%l%lab%l", "a"},
      {"%%%[%A", "%[A"},
      {"[[[[[[%t]]]]]]", ""},
  };
  for (const auto& [pattern, text] : cases) EXPECT_EQ(Expand(pattern), text) << pattern;
}

// An error shows the text written so far and then the pattern. For a%qb that is a followed by
// a%qb, with position 4, just past the q. Six brackets deep is accepted above, while the seventh
// is an error.
TEST_F(Expander, ShowsWhereAPatternIsWrong) {
  const std::pair<const char*, const char*> cases[] = {
      {"ab%", "error 5: abab%"},
      {"a%qb", "error 4: aa%qb"},
      {"[a", "error 4: a[a"},
      {"a]", "error 3: aa]"},
      {"}", "error 2: }"},
      {"%g", "error 3: %g"},
      {"[[[[[[[]]]]]]]", "error 8: [[[[[[[]]]]]]]"},
      {"{[%j%c]}", "error 9: {[%j%c]}"},
      {"%c%c%c%c", "error 9: abc%c%c%c%c"},
  };
  for (const auto& [pattern, text] : cases) EXPECT_EQ(Expand(pattern), text) << pattern;
  // Position 7 lies in the operator's own pattern, as %w has only two characters.
  EXPECT_EQ(Condition({Operator(OP_NOT, NO_OPERAND, NO_OPERAND)}), "error 7: %x.");
}

// The digits after the percent sign are raised where they stand and keep their width, so 098
// becomes 099 and then 100, while 8 becomes 9 and then wraps to 0. Both rounds must share one
// string, which is why this calls the overload that takes a span.
TEST_F(Expander, CountsInThePatternItself) {
  std::string pattern = "C%098 %8";
  for (const char* text : {"C099 9", "C100 0"}) EXPECT_EQ(Expand(std::span(pattern)), text);
}

// Four characters need five bytes with the closing zero, so an area of four is full.
TEST_F(Expander, NeedsRoomForTheNul) {
  EXPECT_EQ(Expand("abc%t", 5), "abcT");
  EXPECT_EQ(Expand("abc%t", 4), "full");
}

// The marker in the inner brackets is dropped along with them. Its number must go too, or there
// would be three numbers for two question marks.
TEST_F(Expander, ForgetsTheMarkersThatItTakesBack) {
  EXPECT_EQ(Expand("%e[[%e]]%e"), "??");
  EXPECT_THAT(markers_, testing::ElementsAre(7, 7));
}

TEST_F(Expander, RefusesAListThatIsTooLong) {
  call_[kValuesSlot] = ArgumentSlot::List(4096, [](int) { return term::Nothing{}; });
  EXPECT_EQ(Expand("{%v}"), "bad data");
}

// Each node of the chain names the next as its first operand, down to COUNT(*) at index 29999,
// which is therefore written first. The second operand is missing, which leaves two blanks between
// one OR and the next.
TEST_F(Expander, WritesDeepTreesAndRefusesCyclicOnes) {
  std::vector<ConditionNode> chain;
  for (int i = 1; i < 30000; ++i) chain.push_back(Operator(OP_OR, i, NO_OPERAND));
  chain.push_back(Operator(OP_COUNT_STAR, NO_OPERAND, NO_OPERAND));
  EXPECT_THAT(Condition(chain, 200000), testing::StartsWith("COUNT(*) OR  OR "));

  // A node that is used twice is no cycle and is written twice. In the following line node 1 is
  // its own operand, which would never end.
  EXPECT_EQ(Condition({Operator(OP_AND, 1, 1), chain.back()}), "COUNT(*) AND COUNT(*)");
  EXPECT_EQ(Condition({Operator(OP_AND, 1, 1), Operator(OP_AND, 1, 1)}), "bad data");

  // A cycle can also close outside the array of nodes: here through a select item whose expression
  // is the column that refers to it, and below through a subquery whose condition is the subquery
  // itself.
  const std::vector<ConditionNode> column = {{.value = {.item = 0}, .kind = NODE_COLUMN}};
  const SelectItem itself = {.kind = ITEM_EXPRESSION, .ref = RefOf(column.data())};
  scope_.items = &itself;
  EXPECT_EQ(Condition(column), "bad data");

  QueryDescription query = {};
  const std::vector<ConditionNode> nested = {{.value = {.query = &query}, .kind = NODE_SUBQUERY}};
  query.where = RefOf(nested.data());
  EXPECT_EQ(Condition(nested), "bad data");
}

}  // namespace
}  // namespace qx::core
