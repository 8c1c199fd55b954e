// tdsserver as FreeTDS's own programs meet it: tsql and bsqldb, with the version that the server's
// freetds.conf names, with FreeTDS's own default and with the versions of 7.x named.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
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

struct Version {
  const char* name;
  std::optional<std::string> tdsver;  // Nothing for what the server's freetds.conf names.
  // A 4.2 client sends its own bytes, which the server keeps as iso_1; a 7.x client sends UCS-2,
  // which FreeTDS makes from the client's character set, here UTF-8.
  const char* non_ascii;
};

const Version kVersions[] = {
    {"Named", std::nullopt, "nut"}, {"Auto", "auto", "écrou"}, {"V7_0", "7.0", "écrou"},
    {"V7_1", "7.1", "écrou"},       {"V7_4", "7.4", "écrou"},
};

class FreeTdsTools : public testing::TestWithParam<Version> {
 protected:
  // Runs a batch in the database "stock", with fields parted by "|" and no headings.
  ProgramOutcome Bsqldb(const std::string& batch, const char* password = kPassword,
                        const char* database = "stock") {
    return RunProgram(
        {"bsqldb", "-S", "standin", "-U", kUser, "-P", password, "-D", database, "-q", "-t", "|"},
        {.input = batch, .environment = Environment()});
  }

  ProgramOutcome Tsql(const std::string& batches, const char* password = kPassword) {
    return RunProgram(
        {"tsql", "-S", "standin", "-U", kUser, "-P", password, "-D", "stock", "-o", "q"},
        {.input = batches, .environment = Environment()});
  }

  static std::map<std::string, std::string> Environment() {
    std::map<std::string, std::string> environment = {{"LC_ALL", "C.UTF-8"}};
    if (GetParam().tdsver) environment["TDSVER"] = *GetParam().tdsver;
    return environment;
  }

  TdsServer server_;
};

TEST_P(FreeTdsTools, RunABatchInTheDatabaseOfTheLogin) {
  const std::string non_ascii = GetParam().non_ascii;
  const ProgramOutcome made = Tsql(
      "create table parts (id int, name varchar(10), note text, code varbinary(2))\n"
      "insert into parts values (1, 'bolt', 'long', 0x0A0B)\n"
      "insert into parts values (2, '" +
      non_ascii +
      "', null, null)\n"
      "select id, name, note, code from parts order by id\n"
      "go\n");
  EXPECT_EQ(made.exit_code, 0) << made.err;
  EXPECT_THAT(made.out, HasSubstr("id\tname\tnote\tcode\n1\tbolt\tlong\t0a0b\n2\t" + non_ascii +
                                  "\tNULL\tNULL\n"));
  EXPECT_THAT(made.err, Not(HasSubstr("Msg ")));

  const ProgramOutcome read = Bsqldb("select name from parts where id = 2\n");
  EXPECT_EQ(read.exit_code, 0) << read.err;
  EXPECT_EQ(read.out, non_ascii + "\n");
}

TEST_P(FreeTdsTools, EndWithAnErrorWhenTheServerRefuses) {
  const ProgramOutcome no_table = Bsqldb("select name from nowhere\n");
  EXPECT_EQ(no_table.exit_code, kSevereMessage);
  EXPECT_THAT(no_table.err, HasSubstr("Msg 208"));

  const ProgramOutcome refused = Bsqldb("select 1\n", "wrong");
  EXPECT_NE(refused.exit_code, 0);
  EXPECT_THAT(refused.err, HasSubstr("Msg 4002"));
  EXPECT_NE(Tsql("select 1\ngo\n", "wrong").exit_code, 0);

  const ProgramOutcome no_database = Bsqldb("select 1\n", kPassword, "nowhere");
  EXPECT_NE(no_database.exit_code, 0);
  EXPECT_THAT(no_database.err, HasSubstr("Msg 911"));
}

// A batch parts its statements with semicolons, line breaks, blanks or nothing at all.
TEST_P(FreeTdsTools, ReadEachStatementOfABatch) {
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
      {"select case when a = 1 then 'use' else 'drop' end from t where a = 1 -- select 2\n"
       "/* delete from t */ select count(*) from t",
       "use\n4\n"},
      {"create table [order lines] ([select] int) insert into [dbo].[order lines] values (7) "
       "use [stock] select [select] from [order lines]",
       "7\n"},
  };
  for (const Case& c : cases) {
    const ProgramOutcome outcome = Bsqldb(c.batch);
    EXPECT_EQ(outcome.exit_code, 0) << c.batch << "\n" << outcome.err;
    EXPECT_EQ(outcome.out, c.out) << c.batch;
  }
}

// As on a real server, only the outermost COMMIT ends a transaction, and a ROLLBACK ends them all.
TEST_P(FreeTdsTools, NestTransactions) {
  ASSERT_EQ(Bsqldb("create table n (a int)").exit_code, 0);
  const ProgramOutcome undone = Bsqldb(
      "begin tran begin tran insert into n values (1) commit tran rollback tran "
      "select count(*) from n");
  EXPECT_EQ(undone.exit_code, 0) << undone.err;
  EXPECT_EQ(undone.out, "0\n");
  const ProgramOutcome kept = Bsqldb(
      "begin tran begin tran insert into n values (2) commit tran commit tran "
      "select count(*) from n");
  EXPECT_EQ(kept.exit_code, 0) << kept.err;
  EXPECT_EQ(kept.out, "1\n");
}

TEST_P(FreeTdsTools, StillRefuseABrokenStatementInABatch) {
  for (const char* batch :
       {"select 1 from", "select 1 where", "use", "insert into", "select [a from t"}) {
    const ProgramOutcome outcome = Bsqldb(batch);
    EXPECT_EQ(outcome.exit_code, kSevereMessage) << batch;
    EXPECT_THAT(outcome.err, HasSubstr("Msg 102")) << batch;
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, FreeTdsTools, testing::ValuesIn(kVersions),
                         [](const testing::TestParamInfo<Version>& version) {
                           return std::string(version.param.name);
                         });

// The server keeps texts in iso_1, so each version reads what any other wrote.
TEST(FreeTdsVersions, ReadTheTextsThatAnotherVersionWrote) {
  const TdsServer server;
  const auto bsqldb = [](const char* tdsver, const std::string& batch) {
    return RunProgram(
        {"bsqldb", "-S", "standin", "-U", kUser, "-P", kPassword, "-D", "stock", "-q", "-t", "|"},
        {.input = batch, .environment = {{"LC_ALL", "C.UTF-8"}, {"TDSVER", tdsver}}});
  };
  ASSERT_EQ(bsqldb("7.4", "create table t (a varchar(5)) insert into t values ('é')").exit_code, 0);
  for (const char* tdsver : {"4.2", "7.0", "7.4"}) {
    const ProgramOutcome read = bsqldb(tdsver, "select a from t");
    EXPECT_EQ(read.exit_code, 0) << tdsver << "\n" << read.err;
    EXPECT_EQ(read.out, "é\n") << tdsver;
  }

  // A 7.x client may send what iso_1 cannot hold, and learns that it was not stored.
  const ProgramOutcome beyond = bsqldb("7.4", "insert into t values ('\u0100')");
  EXPECT_EQ(beyond.exit_code, kSevereMessage);
  EXPECT_THAT(beyond.err, HasSubstr("Msg 3624"));
  EXPECT_EQ(bsqldb("7.4", "select count(*) from t").out, "1\n");
}

}  // namespace
}  // namespace qx::test
