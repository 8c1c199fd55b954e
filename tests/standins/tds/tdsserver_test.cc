// tdsserver as FreeTDS's own programs meet it: tsql and bsqldb, with the version that the server's
// freetds.conf names, with FreeTDS's own default and with the versions of 7.x named.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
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

// Runs a batch, by default in the database "stock", with fields parted by "|" and no headings.
ProgramOutcome Bsqldb(const std::string& batch, std::map<std::string, std::string> environment = {},
                      const char* password = kPassword, const char* database = "stock") {
  environment.emplace("LC_ALL", "C.UTF-8");
  return RunProgram(
      {"bsqldb", "-S", "standin", "-U", kUser, "-P", password, "-D", database, "-q", "-t", "|"},
      {.input = batch, .environment = std::move(environment)});
}

struct BatchOutput {
  const char* batch;
  const char* out;
};

void ExpectOutputs(std::span<const BatchOutput> cases,
                   const std::map<std::string, std::string>& environment = {}) {
  for (const BatchOutput& c : cases) {
    const ProgramOutcome outcome = Bsqldb(c.batch, environment);
    EXPECT_EQ(outcome.exit_code, 0) << c.batch << "\n" << outcome.err;
    EXPECT_EQ(outcome.out, c.out) << c.batch;
  }
}

class FreeTdsTools : public testing::TestWithParam<Version> {
 protected:
  ProgramOutcome Bsqldb(const std::string& batch, const char* password = kPassword,
                        const char* database = "stock") {
    return test::Bsqldb(batch, Environment(), password, database);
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
  const BatchOutput cases[] = {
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
  ExpectOutputs(cases, Environment());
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
    return Bsqldb(batch, {{"TDSVER", tdsver}});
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

class ServerRules : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Bsqldb("create table t (i int null, ti tinyint null, b bit null, m smallmoney null, "
                     "f float null, v varchar(3) null, s smalldatetime null, d datetime null)")
                  .exit_code,
              0);
  }

  TdsServer server_;
};

// The server's own message for each value that a column or an operator cannot take; nothing of
// the batch is stored.
TEST_F(ServerRules, RefuseWhatAServerRefusesWithItsNumber) {
  const struct {
    const char* batch;
    const char* message;
  } cases[] = {
      {"insert into t (s) values ('1899-12-31')", "Msg 296"},
      {"insert into t (s) values ('2079-06-07')", "Msg 296"},
      {"insert into t (s) values ('2079-06-06 23:59:29.999')", "Msg 296"},  // The next minute.
      {"insert into t (s) values ('2000-02-30')", "Msg 296"},
      {"insert into t (d) values ('1752-12-31')", "Msg 242"},
      {"insert into t (d) values ('1752-12-31 23:59:59.999')", "Msg 242"},  // Before rounding.
      {"insert into t (d) values ('9999-12-31 23:59:59.999')", "Msg 242"},  // The next second.
      {"insert into t (d) values ('2001-02-29')", "Msg 242"},
      {"insert into t (d) values ('abc')", "Msg 241"},
      {"insert into t (d) values ('2000-01-01 24:00')", "Msg 241"},
      {"insert into t (d) values ('2000-01-01 00:00:00.0001')", "Msg 241"},
      {"insert into t (i) values ('abc')", "Msg 245"},
      {"insert into t (b) values ('yes')", "Msg 245"},
      {"insert into t (ti) values (256)", "Msg 220"},
      {"insert into t (i) values (2147483648)", "Msg 8115"},
      {"insert into t (m) values (214748.3648)", "Msg 8115"},
      {"insert into t (m) values ('x1')", "Msg 235"},
      {"insert into t (f) values ('x')", "Msg 8114"},
      {"insert into t (i) values (0x01)", "Msg 257"},
      {"insert into t (v) values ('abcd')", "Msg 8152"},
      {"select 1 / 0", "Msg 8134"},
      {"select 5 % (2 - 2)", "Msg 8134"},
      {"select 'x' + 1", "Msg 245"},
      {"select 0x01 + 1", "Msg 402"},
  };
  for (const auto& c : cases) {
    const ProgramOutcome outcome = Bsqldb(c.batch);
    EXPECT_EQ(outcome.exit_code, kSevereMessage) << c.batch;
    EXPECT_THAT(outcome.err, HasSubstr(c.message)) << c.batch;
  }
  EXPECT_EQ(Bsqldb("select count(*) from t").out, "0\n");
}

TEST_F(ServerRules, ComputeAndStoreAsAServerDoes) {
  const BatchOutput cases[] = {
      {"select 'a' + 'b', 'a' + null, 0x0a + 0x0b, 0x41 + 'b'", "ab|NULL|0x0a0b|Ab\n"},
      {"select '5' + 1, 1 + 2 * 3 - 4 / 2, 7 / 2, 7 % 3, 1.5 + '1.25'", "6|5|3|1|2.75\n"},
      {"select case when 1 + 1 = 2 then 'x' + 'y' else 'z' end + '!'", "xy!\n"},
      // A bit is 1 for any number but 0; a money value to the ten-thousandth.
      {"insert into t (b, m) values (2, -214748.3648) select b, m from t where b = 1",
       "1|-214748.3648\n"},
      // A smalldatetime is rounded to the minute, a datetime to the three-hundredth of a second,
      // and they compare as moments however they are written.
      {"insert into t (s, d) values ('2079-06-06 23:59:29.998', '9999-12-31 23:59:59.998') "
       "select count(*) from t where s = '2079-06-06 23:59' and d = '9999-12-31T23:59:59.997'",
       "1\n"},
      {"insert into t (d) values ('2000-01-01 12:00') select count(*) from t "
       "where d = '2000-01-01 12:00:00.001'",
       "1\n"},
  };
  ExpectOutputs(cases);
}

}  // namespace
}  // namespace qx::test
