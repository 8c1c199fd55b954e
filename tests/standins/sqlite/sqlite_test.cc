#include "standins/sqlite/sqlite.h"

#include <gtest/gtest.h>

#include "standins/sqlite/tokens.h"

namespace qx::sqlite {
namespace {

TEST(SqliteHelper, FailuresAreSortedByKindAndNameTheirSubject) {
  const Database db(":memory:", Database::IfAbsent::kCreate);
  db.Run("CREATE TABLE t(a NOT NULL UNIQUE, b)");
  const Row row = {int64_t{1}, Blob{std::string("\0\x82", 2)}};
  db.Run("INSERT INTO t VALUES (?, ?)", row);
  EXPECT_EQ(db.Run("SELECT * FROM t;"), std::vector<Row>{row});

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
  EXPECT_EQ(statement.parameter_count(), 3);
  statement.Bind({int64_t{7}});
  ASSERT_TRUE(statement.Step());
  EXPECT_EQ(statement.CurrentRow(), (Row{int64_t{7}, Value{}}));
  statement.Bind({int64_t{1}, int64_t{2}, int64_t{3}});
  ASSERT_TRUE(statement.Step());
  EXPECT_EQ(statement.CurrentRow(), (Row{int64_t{1}, int64_t{3}}));
  EXPECT_EQ(db.Prepare("SELECT 1").parameter_count(), 0);
}

TEST(SqliteHelper, TokensKeepTextsAndParenthesesWhole) {
  const std::vector<Token> tokens = Tokenize("f(a,'x,''(') -- c\n,/*,*/b<>-1E-4,\"q\"");
  EXPECT_EQ(Join(tokens), "f ( a , 'x,''(' ) , b <> - 1E-4 , \"q\"");
  EXPECT_EQ(tokens[4].Unquoted(), "x,'(");
  EXPECT_EQ(Quote(tokens[4].Unquoted()), tokens[4].text);
  EXPECT_EQ(Find(tokens, ")", 2), 5u);
  EXPECT_EQ(Split(tokens, ",").size(), 3u);
  EXPECT_THROW(Tokenize("'open''"), Error);
}

}  // namespace
}  // namespace qx::sqlite
