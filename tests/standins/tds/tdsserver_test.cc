// tdsserver as FreeTDS's own programs meet it: tsql and bsqldb, with the version that the server's
// freetds.conf names.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/common/process.h"
#include "tests/controllers/mss/tds_server.h"
#include "tests/controllers/users.h"

namespace qx::test {
namespace {

using testing::HasSubstr;
using testing::Not;

constexpr int kSevereMessage = 16;  // bsqldb ends with the severity of the server's error.

class FreeTdsTools : public testing::Test {
 protected:
  // Runs a batch in the database "stock", with fields parted by "|" and no headings.
  ProgramOutcome Bsqldb(const std::string& batch, const char* password = kPassword) {
    return RunProgram(
        {"bsqldb", "-S", "standin", "-U", kUser, "-P", password, "-D", "stock", "-q", "-t", "|"},
        {.input = batch});
  }

  ProgramOutcome Tsql(const std::string& batches, const char* password = kPassword) {
    return RunProgram(
        {"tsql", "-S", "standin", "-U", kUser, "-P", password, "-D", "stock", "-o", "q"},
        {.input = batches});
  }

  TdsServer server_;
};

TEST_F(FreeTdsTools, RunABatchInTheDatabaseOfTheLogin) {
  const ProgramOutcome made = Tsql(
      "create table parts (id int, name varchar(10))\n"
      "insert into parts values (1, 'bolt')\n"
      "insert into parts values (2, 'nut')\n"
      "select id, name from parts order by id\n"
      "go\n");
  EXPECT_EQ(made.exit_code, 0) << made.err;
  EXPECT_THAT(made.out, HasSubstr("id\tname\n1\tbolt\n2\tnut\n"));
  EXPECT_THAT(made.err, Not(HasSubstr("Msg ")));

  const ProgramOutcome read = Bsqldb("select name from parts where id = 2\n");
  EXPECT_EQ(read.exit_code, 0) << read.err;
  EXPECT_EQ(read.out, "nut\n");
}

TEST_F(FreeTdsTools, EndWithAnErrorWhenTheServerRefuses) {
  const ProgramOutcome no_table = Bsqldb("select name from nowhere\n");
  EXPECT_EQ(no_table.exit_code, kSevereMessage);
  EXPECT_THAT(no_table.err, HasSubstr("Msg 208"));

  const ProgramOutcome refused = Bsqldb("select 1\n", "wrong");
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_THAT(refused.err, HasSubstr("Msg 4002"));
  EXPECT_NE(Tsql("select 1\ngo\n", "wrong").exit_code, 0);
}

// A batch parts its statements with semicolons, line breaks, blanks or nothing at all.
TEST_F(FreeTdsTools, ReadEachStatementOfABatch) {
  ASSERT_EQ(Bsqldb("create table t (a int, b varchar(5))").exit_code, 0);
  struct Case {
    const char* batch;
    const char* out;
  };
  const Case cases[] = {
      {"select @@spid use stock", "1\n"},
      {"use stock\nselect count(*) from t", "0\n"},
      {"insert into t values (1, 'x') insert into t values (2, 'y');select a from t order by a",
       "1\n2\n"},
      {"insert into t (a, b) select a + 10, b from t where a = 1 union select 20, 'z' "
       "select count(*) from t",
       "4\n"},
      {"update t set b = 'w' where a in (select max(a) from t) select b from t where a = 20",
       "w\n"},
      {"set nocount on set transaction isolation level read committed select 5", "5\n"},
      {"begin transaction delete from t where a > 2 rollback transaction select count(*) from t",
       "4\n"},
      {"create view v as select a from t where a < 10 select count(*) from v drop view v", "2\n"},
      {"create table u (k int primary key) alter table t add k int references u on delete cascade "
       "select count(k) from t",
       "0\n"},
  };
  for (const Case& c : cases) {
    const ProgramOutcome outcome = Bsqldb(c.batch);
    EXPECT_EQ(outcome.exit_code, 0) << c.batch << "\n" << outcome.err;
    EXPECT_EQ(outcome.out, c.out) << c.batch;
  }
}

TEST_F(FreeTdsTools, StillRefuseABrokenStatementInABatch) {
  for (const char* batch : {"select 1 from", "select 1 where", "use", "insert into"}) {
    const ProgramOutcome outcome = Bsqldb(batch);
    EXPECT_EQ(outcome.exit_code, kSevereMessage) << batch;
    EXPECT_THAT(outcome.err, HasSubstr("Msg 102")) << batch;
  }
}

}  // namespace
}  // namespace qx::test
