/*
 * Checks the text that condition trees turn into, by generating a DELETE with the tree as its
 * condition and comparing what follows WHERE. Check runs one tree through both the ODBC and the
 * Informix dialect of the fixture, while tests of a single option build their own ODBC dialect. A
 * refused tree shows as "code N" in place of SQL, so success and failure are compared the same
 * way. Trees come from the host's helpers, or are laid out node by node where a test needs an
 * exact layout.
 */
#include <cmath>
#include <vector>

#include "tests/sqlgen/fixture.h"

namespace qx::sqlgen {
namespace {

using namespace host;

Expr Int(int32_t number) { return Value::Long(number); }
Expr Text(std::string text) { return Value::Text(std::move(text)); }
Expr Sub() { return Nested({.from = {"u"}, .columns = {"x"}}); }

// Operands are indexes into the same node array, whose first node is the root; an operand not
// given is NO_OPERAND.
ConditionNode Operator(int16_t code, int16_t a, int16_t b = NO_OPERAND) {
  return {.value = {.op = {code, {a, b, NO_OPERAND}}}, .kind = NODE_OPERATOR};
}
// The index counts select items, not nodes.
ConditionNode Item(int16_t index) { return {.value = {.item = index}, .kind = NODE_COLUMN}; }

struct Case {
  Expr tree;
  std::string odbc;
  // Defaults to the ODBC text, so a case with one text demands it of both dialects. odbc has to be
  // declared first, because members are initialised in order.
  std::string informix = odbc;
};

class Expressions : public GeneratorTest {
 protected:
  void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      EXPECT_EQ(Where(odbc_, c.tree), c.odbc);
      EXPECT_EQ(Where(informix_, c.tree), c.informix);
    }
  }
};

// "code 2" shows that a dialect refuses the operator, as Informix does OP_MID. Inside OP_REPLACE
// it works there all the same, because its operands go straight into STUFF(a, 1, 2, b). The
// wildcard star goes behind a left operand and before a right one.
TEST_F(Expressions, OperatorsKeepTheirExactBlanks) {
  Check({
      {And(Apply(OP_GT, "pay", Int(100)), Like("name", Text("it's%"))),
       "(pay >100)  AND (name LIKE('it''s%'))"},
      {Between("a", Int(1), Parameter(1)), "a BETWEEN 1 AND ?"},
      {In("a", {Int(1), Int(2), Int(3)}), "a IN (1, 2, 3)"},
      {IsNull(Apply(OP_PLUS, "a", "b")), "(a +b) IS NULL "},
      {Apply(OP_NEG, "a"), "-(a)"},
      {Apply(OP_MOD, "a", Int(2)), "MOD(a, 2)"},
      {Apply(OP_POWER, "a", Int(2)), "a ^2", "POWER(a, 2)"},
      {Apply(OP_LENGTH, "a"), "LENGTH(RTRIM(a))", "DATALENGTH(a)"},
      {Apply(OP_TRIM, Apply(OP_UPPER, "a")), "RTRIM(LTRIM(UCASE(a)))", "RTRIM(LTRIM(UPPER(a)))"},
      {Apply(OP_YEAR, "d"), "YEAR(d)-1900", "DATEPART(YY, d)-1900"},
      {Apply(OP_WEEKDAY, "d"), "DW(d)-1", "DATEPART(DW, d)-1"},
      {Apply(OP_MID, "a", Int(1), Int(2)), "SUBSTR(a, 1, 2)", "code 2"},
      {Apply(OP_STRING, "a"), "code 2", "STR(a)"},
      {Apply(OP_REPLACE, "a", "b", Apply(OP_MID, "a", Int(1), Int(2))), "STUFF(a, 1, 2, b)"},
      {Apply(OP_CONVERT, "a", Int(BPDATE)), "CONVERT(DATETIME, a)"},
      {Apply(OP_PLUS, Apply(OP_DISTINCT, Apply(OP_COUNT, "a")), Apply(OP_SUM, "b")),
       "(COUNT(DISTINCT a))  +(SUM(b))"},
      {Equal(Apply(OP_WILDCARD, "a"), Apply(OP_WILDCARD, "b")), "(a*)  =(*b)"},
      {Apply(OP_FUNCTION, Text("f"), Apply(OP_LIST, "a", Apply(OP_NOW))), "f(a, GETDATE())"},
  });
}

// ODBC puts NOT in front, while Informix moves it inside BETWEEN, IN, LIKE and IS NULL unless an
// operand is an infix expression: c IS NOT NULL, but NOT ((a +b) IS NULL ). Two negations cancel
// each other.
TEST_F(Expressions, NotNegatesExactlyTheNodeBelowIt) {
  Check({
      {Not(Equal("a", "b")), "NOT (a =b)"},
      {Not(Not(Equal("a", "b"))), "a =b"},
      {Not("c"), "NOT c", "NOT (c)"},
      {Not(Between("c", Int(1), Int(2))), "NOT c BETWEEN 1 AND 2", "c NOT BETWEEN 1 AND 2"},
      {Not(IsNull("c")), "NOT c IS NULL ", "c IS NOT NULL "},
      {Not(In(Parameter(1), {Int(1), Int(2)})), "NOT (? IN (1, 2))", "? NOT IN (1, 2)"},
      {Not(Like(Apply(OP_UPPER, "x"), Text("a"))), "NOT (UCASE(x) LIKE('a'))",
       "UPPER(x) NOT LIKE('a')"},
      {Not(IsNull(Apply(OP_PLUS, "a", "b"))), "NOT ((a +b) IS NULL )"},
      {Not(In(Apply(OP_PLUS, "a", "b"), {"c"})), "NOT (a +b) IN (c)"},
      {Not(Between("c", Apply(OP_PLUS, "a", "b"), "d")), "NOT c BETWEEN a +b AND d",
       "NOT (c BETWEEN a +b AND d)"},
      {Not(Apply(OP_EXISTS, Sub())), "NOT EXISTS(SELECT x FROM u)"},
      {Not(Apply(OP_ABS, "a")), "NOT (ABS(a))"},
  });
}

TEST_F(Expressions, OperandsNeverRunIntoTheirSurroundings) {
  Check({
      {Apply(OP_MINUS, "k", Int(-5)), "k - -5"},
      {Apply(OP_POWER, "k", Int(-5)), "k ^ -5", "POWER(k, -5)"},
      {Apply(OP_DIV, "k", AllColumns()), "k / *"},
      {Equal("a", Sub()), "a =(SELECT x FROM u)"},
      {Apply(OP_IN, "a", Sub()), "a IN (SELECT x FROM u)"},
      {Apply(OP_ALL, "a", Apply(OP_GT), Sub()), "a > ALL (SELECT x FROM u)"},
      {Between("c", "a", Or("x", "y")), "c BETWEEN a AND (x OR y)"},
  });

  // Item 1 is a +a, built on item 0, with its own nodes numbered from 0 again. The product of item
  // 1 and item 0 must put the first in brackets, or the multiplication would bind to its second a
  // alone.
  const std::vector<SelectItem> items = {
      {NO_TABLE, ITEM_COLUMN_NAME, {request_.Text("a")}},
      {NO_TABLE,
       ITEM_EXPRESSION,
       {request_.Array<ConditionNode>({Operator(OP_PLUS, 1, 1), Item(0)})}},
  };
  const HostRef product =
      request_.Array<ConditionNode>({Operator(OP_TIMES, 1, 2), Item(1), Item(0)});
  EXPECT_EQ(Where(odbc_, request_.Array(items), product), "(a +a)  *a");
}

// Dates count days, with 36586 as 1 March 2000, and a fraction is part of a day, so 34408.5 falls
// at noon. The packed bytes hold the digits 12345 and a minus sign, and two decimals make -123.45.
// NaN and day 1e9 have no written form and give code 5.
TEST_F(Expressions, ConstantsFollowTheDialect) {
  Check({
      {Value::Double(1.5), "1.5"},
      {Value::Float(0.1F), "0.1"},
      {Value::Short(-32768), "-32768"},
      {Value::Packed("\x12\x34\x5D", 2), "-123.45"},
      {Value::Null(VARYING_BYTES), "NULL "},
      {Value::Text("caf\x82"), "'caf\xE9'"},
      {Value::Boolean(true), "'1'", "1"},
      {Value::Date(36586), "{d '2000-03-01'}", "'03/01/2000'"},
      {Value::Days(36525), "{d '1999-12-31'}", "'12/31/1999'"},
      {Value::DateTime(36586), "{d '2000-03-01'}", "'03/01/2000'"},
      {Value::DateTime(34408.5), "{ts '1994-03-15 12:00:00'}", "'1994-03-15 12:00:00.'"},
      {Value::Time(0.5), "{t '12:00:00'}", "'12:00:00'"},
      {Value::Seconds(43201), "'12:00:01'"},
      {Value::Double(std::nan("")), "code 5"},
      {Value::Long(INT32_MIN), "code 5"},
      {Value::Date(1e9), "code 5"},
      {Value::Bytes("x"), "code 6"},
  });

  // Without standard literals, Date and Time go in bare braces, whereas Days and DateTime become
  // quoted text.
  const OdbcDialect dbase = Odbc({.standard_literals = false});
  EXPECT_EQ(Where(dbase, In(Value::Boolean(false), {Value::Date(36586), Value::Days(36586),
                                                    Value::Time(0.5), Value::DateTime(34408.5)})),
            "F IN ({03/01/2000}, '03/01/2000', {12:00:00}, '1994-03-15 12:00:00.')");
  EXPECT_EQ(Where(Odbc({.truth_words = true}), In(Value::Boolean(false), {Value::Boolean(true)})),
            "FALSE IN (TRUE)");
}

// Day 0 is 30 December 1899. Product 1 writes both values as dates, product 2 takes day 1 for a
// time, and product 4 takes day 0 for one.
TEST_F(Expressions, TheHostProductDecidesWhichDatesAreTimes) {
  const Expr dates = Apply(OP_LIST, Value::Date(0.5), Value::Date(1.5));
  EXPECT_EQ(Where(Odbc({}, 1), dates), "{d '1899-12-30'}, {d '1899-12-31'}");
  EXPECT_EQ(Where(Odbc({}, 2), dates), "{d '1899-12-30'}, {t '12:00:00'}");
  EXPECT_EQ(Where(Odbc({}, 4), dates), "{t '12:00:00'}, {d '1899-12-31'}");
}

TEST_F(Expressions, ATextIsWrittenWholeOrNotAtAll) {
  const std::string longest(1023, 'x');
  // The limit is on the written text: twenty quotes and a thousand letters are 1020 characters,
  // but doubling the quotes makes 1040, over the 1023 that pass.
  Check({
      {Text(longest), "'" + longest + "'"},
      {Text(std::string(2000, 'x')), "code 4", "code 7"},
      {Text(std::string(20, '\'') + std::string(1000, 'x')), "code 4"},
  });
}

TEST_F(Expressions, ATextIsQuotedAsTheSourceReadsItsBackslashes) {
  using Backslash = OdbcDialect::Backslash;
  const OdbcDialect escaping = Odbc({.backslash = Backslash::kEscape});
  const OdbcDialect unknown = Odbc({.backslash = Backslash::kUnknown});
  const OdbcDialect hexadecimal = Odbc({.backslash = Backslash::kHexadecimal});
  // A text without a backslash is written the same under all three rules; the second one holds a
  // backslash and a quote, and there the rules part.
  const Expr plain = Text("it's");
  const Expr slashed = Text("a\\'b");
  EXPECT_EQ(Where(escaping, plain), "'it''s'");
  EXPECT_EQ(Where(unknown, plain), "'it''s'");
  EXPECT_EQ(Where(escaping, slashed), "E'a\\\\''b'");
  EXPECT_EQ(Where(unknown, slashed), "code 7");
  EXPECT_EQ(Where(hexadecimal, plain), "'it''s'");
  EXPECT_EQ(Where(hexadecimal, Text("\\\x82")), "_latin1 X'5CE9'");
  EXPECT_EQ(Where(hexadecimal, Text(std::string(1025, '\\'))), "code 4");
  EXPECT_EQ(Where(odbc_, slashed), "'a\\''b'");
  EXPECT_EQ(Where(informix_, slashed), "'a\\''b'");
  // Each backslash is doubled, so 512 of them become 1024 characters, one more than the longest
  // text that passes.
  EXPECT_EQ(Where(escaping, Text(std::string(512, '\\'))), "code 4");
}

TEST_F(Expressions, OnlyNamesPassAsNames) {
  Check({
      {"owner.caf\x82_$#@1", "owner.caf\xE9_$#@1"},
      {"_1.null_", "_1.null_"},
      // After a point, a word is read as a name or refused, never as a value.
      {"t.null", "t.null"},
      {"o.t.User", "o.t.User"},
      {Apply(OP_FUNCTION, Text("f(1) OR g")), "code 7"},
      {"$tag$", "code 7"},
      {"a#1$$", "code 7"},
  });
  // The last three are a line feed, a no-break space, and a letter that the source lacks. Then
  // numbers and words that a source reads as values.
  for (const char* name :
       {"",          "a b",   "a;b",          "a--",  "\"a\"b", "\"a\"\"b\"", "\"a",
        "a\x0F\x2A", "a\xFF", "\x06\xA5",     "1",    "0x41",   "1e5",        "t.2b",
        "null",      "True",  "CURRENT_DATE", "user", "Today",  "null.t"}) {
    Check({{name, "code 7"}});
  }
}

// A word is refused only where the source reads it as a value, and # and @ where the source reads
// them as something else.
TEST_F(Expressions, ANameIsRefusedWhereTheSourceReadsItAsSomethingElse) {
  const OdbcDialect postgres = Odbc({.name_rules = &kPostgresNames});
  const OdbcDialect mariadb = Odbc({.name_rules = &kMariaDbNames});
  const OdbcDialect sqlite = Odbc({.name_rules = &kSqliteNames});
  const struct {
    const char* name;
    bool on_postgres, on_mariadb, on_sqlite;
  } cases[] = {
      {"user", false, true, true},
      {"Today", true, true, true},
      {"current_user", false, false, true},
      {"UTC_DATE", true, false, true},
      {"null", false, false, false},
      {"true", false, false, false},
      {"DEFAULT", false, false, true},
      {"current", true, true, true},
      {"a#1", false, false, false},
      {"t.a@b", false, false, false},
      {"a$b", true, true, true},
  };
  for (const auto& c : cases) {
    // Turns a flag into the expected result: UTC_DATE is itself on PostgreSQL and "code 7" on
    // MariaDB.
    const auto as = [&](bool is_name) { return is_name ? std::string(c.name) : "code 7"; };
    EXPECT_EQ(Where(postgres, c.name), as(c.on_postgres));
    EXPECT_EQ(Where(mariadb, c.name), as(c.on_mariadb));
    EXPECT_EQ(Where(sqlite, c.name), as(c.on_sqlite));
  }
}

// Names arrive in double quotes whatever the source uses. Their quoted parts are rewritten with
// the source's own quote and the others stay bare. A back quote inside a back-quoted name is
// doubled, or it would end the name early.
TEST_F(Expressions, AQuotedNameTakesTheQuoteThatIsOnlyForNames) {
  const OdbcDialect doubled = Odbc({.name_quote = '"'});
  const OdbcDialect backquoted = Odbc({.name_quote = '`'});
  const struct {
    Expr name;
    std::string doubled;
    std::string backquoted;
  } cases[] = {
      {"\"a b.c\".d", "\"a b.c\".d", "`a b.c`.d"},
      {"$a.v$b$.\"$$\"", "$a.v$b$.\"$$\"", "$a.v$b$.`$$`"},
      {"\"null\".\"1\"", "\"null\".\"1\"", "`null`.`1`"},
      {"\"a`b\"", "\"a`b\"", "`a``b`"},
      {"\"a\"\"b\"", "code 7", "code 7"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Where(doubled, c.name), c.doubled);
    EXPECT_EQ(Where(backquoted, c.name), c.backquoted);
    // Where the source's quotes are not known.
    EXPECT_EQ(Where(odbc_, c.name), "code 7");
    EXPECT_EQ(Where(informix_, c.name), "code 7");
  }
  EXPECT_EQ(Sql([&](auto buffer) {
              return GenDelete(backquoted, *request_.Ref("\"t\""), request_.null(),
                               {request_.null()}, buffer);
            }),
            "DELETE FROM `t`");
}

TEST_F(Expressions, BrokenTreesAreRefused) {
  Check({
      {Apply(OP_EQ, "a"), "code 6"},
      {Apply(OP_ANY, "a", "b", Sub()), "code 6"},
      {Apply(OP_CONVERT, "a", Int(VARYING_BYTES)), "code 6"},
      {Apply(OP_FUNCTION, "a"), "code 6"},
      {Apply(OP_PMT, "a"), "code 2"},
  });

  const ConditionNode parameter = {.kind = NODE_PARAMETER};
  const auto where = [&](const std::vector<ConditionNode>& nodes) {
    return Where(odbc_, request_.null(), request_.Array(nodes));
  };
  EXPECT_EQ(where({{.kind = 9}}), "code 3");
  EXPECT_EQ(where({Item(0)}), "code 8");
  // The second operand is index 0, the root itself, so following it would never end.
  EXPECT_EQ(where({Operator(OP_AND, 1, 0), parameter}), "code 6");
  EXPECT_EQ(where({Operator(OP_LIST, 1, 0), parameter}), "code 6");

  // Both arrays nest 5000 deep, but only the chain of NOT is refused. The list's nodes share the
  // last node as second operand, which gives 5001 parameters: one character for the first and
  // three for each other, 15001 in all, within the fixture's buffer of 30000.
  std::vector<ConditionNode> negations, list;
  constexpr int16_t kLength = 5000;
  for (int16_t next = 1; next <= kLength; ++next) {
    negations.push_back(Operator(OP_NOT, next));
    list.push_back(Operator(OP_LIST, next, kLength));
  }
  negations.push_back(parameter);
  list.push_back(parameter);
  EXPECT_EQ(where(negations), "code 6");
  EXPECT_EQ(where(list).size(), 1 + kLength * std::string(", ?").size());
}

TEST_F(Expressions, AReplacedTokenIsWrittenFromThenOn) {
  // odbc_ was built before these calls, so it has to see changes in tokens_ rather than work from
  // an earlier copy. Token names count capitals: "ucase" leaves UCASE as it is.
  tokens_.Replace("LCASE", "LOWERCASE");
  tokens_.Replace("ucase", "UPPER");
  EXPECT_EQ(Where(odbc_, Apply(OP_LOWER, Apply(OP_UPPER, "a"))), "LOWERCASE(UCASE(a))");
}

}  // namespace
}  // namespace qx::sqlgen
