/*
 * Checks the SQLite helper against real databases, in memory except where two connections must
 * meet in one file. The tests follow a statement from Prepare through Bind and Step to its rows,
 * and the errors, value conversions and collations around that path. The last one covers the
 * tokenizer, which needs no database.
 */
#include "standins/sqlite/sqlite.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "standins/sqlite/tokens.h"

namespace qx::sqlite {
namespace {

TEST(SqliteHelper, FailuresAreSortedByKindAndNameTheirSubject) {
  const Database db(":memory:", Database::IfAbsent::kCreate);
  db.Run("CREATE TABLE t(a NOT NULL UNIQUE, b)");
  // The blob starts with a zero byte, so its length is given; otherwise it would end before it
  // began.
  const Row row = {int64_t{1}, Blob{std::string("\0\x82", 2)}};
  db.Run("INSERT INTO t VALUES (?, ?)", row);
  EXPECT_EQ(db.Run("SELECT * FROM t;"), std::vector<Row>{row});

  // The cases share one table and build on each other: DROP TABLE must not have run, or the later
  // cases would find no t, and the last one repeats the 1 stored above. SQLite by itself may read
  // an unknown name in double quotes as a text, but here it has to be reported as a missing
  // column.
  const struct {
    const char* sql;
    Error::Kind kind;
    const char* subject;
  } cases[] = {
      {"SELECT FROM t", Error::Kind::kSyntax, "FROM"},
      {"SELECT 1; DROP TABLE t", Error::Kind::kSyntax, ""},
      {"", Error::Kind::kSyntax, ""},
      {"SELECT * FROM u", Error::Kind::kNoTable, "u"},
      {"SELECT \"c\" FROM t", Error::Kind::kNoColumn, "c"},
      {"INSERT INTO t(c) VALUES (1)", Error::Kind::kNoColumn, "c"},
      {"CREATE TABLE t(a)", Error::Kind::kAlreadyExists, "t"},
      {"INSERT INTO t(b) VALUES (1)", Error::Kind::kNullValue, "t.a"},
      {"INSERT INTO t(a) VALUES (1)", Error::Kind::kDuplicateKey, "t.a"},
  };
  for (const auto& c : cases) {
    try {
      db.Run(c.sql);
      ADD_FAILURE() << c.sql;
    } catch (const Error& error) {
      EXPECT_EQ(error.kind(), c.kind) << c.sql;
      EXPECT_EQ(error.subject(), c.subject) << c.sql;
    }
  }
}

TEST(SqliteHelper, StatementsCountTheirParametersAndRebindFromNulls) {
  const Database db(":memory:", Database::IfAbsent::kCreate);
  Statement statement = db.Prepare("SELECT ?, ?3");
  // The count is the highest parameter number: the bare ? is 1 and ?3 is 3, so number 2 counts
  // although the statement does not use it.
  EXPECT_EQ(statement.parameter_count(), 3);
  statement.Bind({int64_t{7}});
  ASSERT_TRUE(statement.Step());
  EXPECT_EQ(statement.CurrentRow(), (Row{int64_t{7}, Value{}}));
  // Binding again restarts a statement that has already given a row. Values left out, as in the
  // first Bind, are null and do not keep an earlier value.
  statement.Bind({int64_t{1}, int64_t{2}, int64_t{3}});
  ASSERT_TRUE(statement.Step());
  EXPECT_EQ(statement.CurrentRow(), (Row{int64_t{1}, int64_t{3}}));
  EXPECT_EQ(db.Prepare("SELECT 1").parameter_count(), 0);
}

TEST(SqliteHelper, ValuesGiveANumberOrBytesOnlyOfTheirKind) {
  const struct {
    Value value;
    std::optional<double> number;
    std::optional<std::string_view> bytes;
  } cases[] = {
      {Value{}, std::nullopt, std::nullopt},
      {int64_t{-3}, -3.0, std::nullopt},
      {2.5, 2.5, std::nullopt},
      {std::string("12"), std::nullopt, "12"},
      {Blob{std::string("\0a", 2)}, std::nullopt, std::string_view("\0a", 2)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberIn(c.value), c.number) << c.value.index();
    EXPECT_EQ(BytesIn(c.value), c.bytes) << c.value.index();
  }
}

TEST(SqliteHelper, AnExpressionIsTextWhenItsFirstValueThatIsNotNullIs) {
  const Database db(":memory:", Database::IfAbsent::kCreate);
  db.Run("CREATE TABLE t(n INTEGER, a)");
  db.Run("INSERT INTO t VALUES (1, NULL), (2, 'x'), (3, 4.5)");
  // In the order of n the values are null, 'x' and 4.5. Nulls are skipped, so the first query
  // meets 'x', and the descending one meets 4.5 and is no text. Without a value that is not null
  // the answer is false.
  const struct {
    const char* sql;
    bool is_text;
  } cases[] = {
      {"SELECT a FROM t ORDER BY n", true},
      {"SELECT a FROM t ORDER BY n DESC", false},
      {"SELECT a FROM t WHERE a IS NULL", false},
      {"SELECT a FROM t WHERE n > 9", false},
      {"SELECT ? || 'x'", false},
      {"SELECT coalesce(?, 'x')", true},
  };
  for (const auto& c : cases) {
    Statement statement = db.Prepare(c.sql);
    // The bound text must not count. With the parameter as null, ? || 'x' is null and gives false,
    // while coalesce(?, 'x') falls through to 'x' and gives true.
    if (statement.parameter_count() > 0) statement.Bind({std::string("bound")});
    EXPECT_EQ(statement.FirstValueIsText(0), c.is_text) << c.sql;
  }
  // Looking for the first value runs the query, so the statement has to be rewound afterwards, or
  // this Step would miss the row with n = 1.
  Statement rewound = db.Prepare("SELECT n FROM t ORDER BY n");
  ASSERT_FALSE(rewound.FirstValueIsText(0));
  ASSERT_TRUE(rewound.Step());
  EXPECT_EQ(rewound.Integer(0), 1);
}

// A key with a day first; a text that is no date comes last.
std::pair<int, std::string_view> DayFirst(std::string_view text) {
  // The month weighs 100, so 02.01 gives 102, 31.01 gives 131 and 01.02 gives 201. Other texts
  // share the largest number and are ordered by the text itself, a view that is good for as long
  // as the caller's text.
  if (text.size() != 5 || text[2] != '.') return {INT32_MAX, text};
  return {std::stoi(std::string(text.substr(3))) * 100 + std::stoi(std::string(text.substr(0, 2))),
          {}};
}

TEST(SqliteHelper, CollationsOrderTextsByTheirKeys) {
  const Database db(":memory:", Database::IfAbsent::kCreate);
  db.AddCollation<DayFirst>("day_first");
  db.Run("CREATE TABLE t(d COLLATE day_first)");
  db.Run("INSERT INTO t VALUES ('02.01'), ('b'), ('01.02'), ('31.01'), ('a'), ('31.01')");
  const auto texts = [](const std::vector<Row>& rows) {
    std::vector<std::string> result;
    for (const Row& row : rows) result.push_back(std::get<std::string>(row[0]));
    return result;
  };
  EXPECT_EQ(texts(db.Run("SELECT d FROM t ORDER BY d")),
            (std::vector<std::string>{"02.01", "31.01", "31.01", "01.02", "a", "b"}));
  // The collation decides equality too, so both rows with the same key are found.
  EXPECT_EQ(db.Run("SELECT count(*) FROM t WHERE d = '31.01'"), std::vector<Row>{{int64_t{2}}});
}

TEST(SqliteHelper, AConnectionWaitsForALockOnlyAsLongAsItIsTold) {
  const std::string path = ::testing::TempDir() + "sqlite_helper_lock.db";
  // A file left by an earlier run would make CREATE TABLE fail.
  std::remove(path.c_str());
  const Database holder(path, Database::IfAbsent::kCreate);
  holder.Run("CREATE TABLE t(a)");
  holder.Run("BEGIN EXCLUSIVE");
  const Database waiter(path, Database::IfAbsent::kFail);
  // The lock is not released until the waiter has given up, so a long wait would merely hold up
  // the test.
  waiter.WaitWhenLocked(std::chrono::milliseconds(1));
  try {
    waiter.Run("SELECT * FROM t");
    ADD_FAILURE() << "read under an exclusive lock";
  } catch (const Error& error) {
    EXPECT_EQ(error.kind(), Error::Kind::kLocked) << error.what();
  }
  // The table was made before the transaction began and outlives the rollback; the same waiter can
  // then read it.
  holder.Run("ROLLBACK");
  EXPECT_TRUE(waiter.Run("SELECT * FROM t").empty());
  std::remove(path.c_str());
}

TEST(SqliteHelper, TokensKeepTextsAndParenthesesWhole) {
  // The commas in both comments vanish with them, and the one in the quoted text stays inside its
  // token. The minus before 1E-4 is a token of its own, while the one in the exponent belongs to
  // the number.
  const std::vector<Token> tokens = Tokenize("f(a,'x,''(') -- c\n,/*,*/b<>-1E-4,\"q\"");
  EXPECT_EQ(Join(tokens), "f ( a , 'x,''(' ) , b <> - 1E-4 , \"q\"");
  EXPECT_EQ(tokens[4].Unquoted(), "x,'(");
  EXPECT_EQ(Quote(tokens[4].Unquoted()), tokens[4].text);
  EXPECT_EQ(Find(tokens, ")", 2), 5u);
  // The comma between the parentheses of f does not split, which leaves the call, the comparison
  // and "q".
  EXPECT_EQ(Split(tokens, ",").size(), 3u);
  // The doubled quote stands for a quote within the text, so this text never ends.
  EXPECT_THROW(Tokenize("'open''"), Error);
}

}  // namespace
}  // namespace qx::sqlite
