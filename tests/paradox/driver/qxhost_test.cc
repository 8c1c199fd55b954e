// The whole road: the real qxhost on real Paradox files.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <filesystem>

#include "standins/host/query.h"
#include "tests/common/files.h"
#include "tests/common/process.h"
#include "tests/common/settings.h"

namespace qx::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using Words = std::vector<std::string>;

// What select prints for the table of CreateCustomers. The rows stand in key order, and a blank
// field is printed as nothing, so row 1 ends in two commas.
constexpr const char* kRows =
    "ID,NAME,QTY,BORN\n1,widget,,\n2,it's,7,2000-02-29\n3,café,0,1991-03-01\n";

class Qxhost : public testing::Test {
 protected:
  Qxhost() { std::filesystem::create_directories(tables_); }

  Words Command(const Words& words) const {
    Words command = {ProgramPath("qxhost")};
    // options_ go before the command word and are read at each call, so a test may change them
    // between two runs.
    command.insert(command.end(), options_.begin(), options_.end());
    command.insert(command.end(), words.begin(), words.end());
    return command;
  }

  // The tables' directory is the working directory, so a command without --database finds the
  // tables there.
  ProgramOutcome Run(const Words& words, const std::string& input = "") const {
    return RunProgram(Command(words), {.input = input, .directory = tables_});
  }

  // The output of a command that must succeed.
  std::string Do(const Words& words, const std::string& input = "") const {
    const ProgramOutcome outcome = Run(words, input);
    EXPECT_EQ(outcome.exit_code, 0) << outcome.err;
    return outcome.out;
  }

  // The complaint of one that must fail.
  std::string Fail(const Words& words, const std::string& input = "") const {
    const ProgramOutcome outcome = Run(words, input);
    EXPECT_EQ(outcome.exit_code, 1) << outcome.err;
    return outcome.err;
  }

  void CreateCustomers() const {
    Do({"create", "CUST", "ID:double:key", "NAME:text:20", "QTY:short", "BORN:date"});
    // The rows go in as 3, 1, 2, so that the order of kRows can come only from the key.
    Do({"insert", "CUST"},
       "ID,NAME,QTY,BORN\n3,café,0,1991-03-01\n1,widget,,\n2,it's,7,2000-02-29\n");
  }

  // Must stay ahead of tables_, whose initializer calls scratch_.native(); members are initialized
  // in the order of their declaration.
  ScratchDirectory scratch_;
  std::filesystem::path tables_ = scratch_.native(
      "A Rather Long Directory/with.Mixed Case/and € in a name/that goes on/And On");
  Words options_;
};

// The closing parenthesis is part of the match, so Code(2) does not accept return code 20.
auto Code(int code) { return HasSubstr("(return code " + std::to_string(code) + ")"); }

TEST_F(Qxhost, RowsComeBackUnchangedInKeyOrder) {
  CreateCustomers();
  EXPECT_THAT(ListNames(tables_), ElementsAre("CUST.DB", "CUST.PX"));
  const std::string file = ReadFile(tables_ / "CUST.DB");
  // The header begins with the record size, low byte first: 8 for the double, 20 for the text, 2
  // for the short and 4 for the date make 34.
  EXPECT_EQ(file.substr(0, 2), std::string({34, 0}));
  EXPECT_EQ(file[57], 4);

  EXPECT_EQ(Do({"select", "CUST"}), kRows);
  EXPECT_EQ(Do({"tables"}), "CUST\n");
  EXPECT_EQ(Do({"columns", "cust"}), "ID:double:key\nNAME:text:20\nQTY:short\nBORN:date\n");
  EXPECT_THAT(Do({"databases"}), testing::EndsWith("\\\n"));
  // Only row 3 is picked: café ends in é, and 1991-03-01 is before 2000. The columns come in the
  // order asked for, under their stored names.
  EXPECT_EQ(Do({"select", "CUST", "--columns", "born,ID", "--where", "NAME", "like", "%é",
                "--where", "BORN", "<", "2000-01-01"}),
            "BORN,ID\n1991-03-01,3\n");

  // The same files are read once more in this process, through the driver itself, to see a value
  // before qxhost turns it into text.
  const ScopedDrive drive('D', tables_);
  host::Host host;
  host::Driver driver(host, "PDXDRV");
  host::Database db(driver);
  std::vector<host::Row> rows;
  ASSERT_EQ(driver.Open(), RC_OK);
  ASSERT_EQ(db.Open({.name = drive.dos()}), RC_OK);
  ASSERT_EQ(host::SelectAll(db, {.from = {"CUST"}}, rows), RC_OK);
  // Row index 2 is ID 3 and column index 3 is BORN. Its date 1991-03-01 is day 33298 when
  // 1899-12-30 is day 0.
  EXPECT_EQ(rows.at(2).at(3), host::Value::Date(33298));
}

TEST_F(Qxhost, UpdatesAndDeletesWhatTheConditionPicks) {
  CreateCustomers();
  // IDs 2 and 3 are above 1, so both get QTY 9 and the delete then takes both, which leaves row 1.
  Do({"update", "CUST", "--set", "QTY", "9", "--where", "ID", ">", "1"});
  Do({"delete", "CUST", "--where", "QTY", "=", "9"});
  EXPECT_EQ(Do({"select", "CUST"}), "ID,NAME,QTY,BORN\n1,widget,,\n");
  // Without --where the change reaches every row left. The -5 must be taken as a value, not as an
  // option, and the empty NAME reads back as blank.
  Do({"update", "CUST", "--set", "QTY", "-5", "--set", "NAME", ""});
  EXPECT_EQ(Do({"select", "CUST", "--where", "QTY", "<", "-4"}), "ID,NAME,QTY,BORN\n1,,-5,\n");
  // Deleting all rows keeps the table, so select still prints the header; only drop removes the
  // files.
  Do({"delete", "CUST"});
  EXPECT_EQ(Do({"select", "CUST"}), "ID,NAME,QTY,BORN\n");
  Do({"drop", "CUST"});
  EXPECT_THAT(ListNames(tables_), ElementsAre());
}

TEST_F(Qxhost, ARefusalGivesItsCodeAndChangesNothing) {
  CreateCustomers();
  EXPECT_THAT(Fail({"create", "CUST", "N:double"}), Code(42));
  EXPECT_THAT(Fail({"create", "T", "N:long"}), Code(41));
  EXPECT_THAT(Fail({"create", "T", "N:datetime"}), Code(41));
  EXPECT_THAT(Fail({"create", "T", "N:double", "K:double:key"}), Code(41));
  EXPECT_THAT(Fail({"insert", "CUST"}, "ID\n1\n"), AllOf(Code(68), HasSubstr("line 2")));
  // 21 characters do not fit the 20 of NAME; the complaint names the column.
  EXPECT_THAT(Fail({"insert", "CUST"}, "ID,NAME\n4," + std::string(21, 'x')),
              AllOf(Code(69), HasSubstr("NAME")));
  EXPECT_THAT(Fail({"insert", "CUST"}, "ID,NAME\n4,€\n"), HasSubstr("€"));
  // Three rows cannot share the key 5. The complaint counts 0 rows, and the select below shows
  // that no ID was left changed.
  EXPECT_THAT(Fail({"update", "CUST", "--set", "ID", "5"}), AllOf(Code(68), HasSubstr("0 rows")));
  EXPECT_THAT(Fail({"select", "../X"}), Code(43));
  EXPECT_THAT(Fail({"sql", "SELECT 1"}), Code(1));
  EXPECT_THAT(Fail({"--database", "missing", "tables"}), Code(36));
  EXPECT_THAT(RunProgram(Command({"tables"}), {.environment = {{"QUARRIX_DRIVES", "junk"}}}).err,
              HasSubstr("QUARRIX_DRIVES is malformed"));
  EXPECT_EQ(Do({"select", "CUST"}), kRows);

  EXPECT_THAT(Fail({"insert", "CUST"}, "ID\n4\n5\n5\n6\n"),
              AllOf(HasSubstr("line 4"), HasSubstr("2 rows went in")));
}

TEST_F(Qxhost, TakesThePasswordFromTheEnvironment) {
  CreateCustomers();
  {
    const ScopedVariable password("QXHOST_PASSWORD", "øøø");  // Code page 437 would make it "???".
    EXPECT_THAT(Fail({"command", "PROTECT=CUST"}), AllOf(Code(18), testing::Not(HasSubstr("ø"))));
  }
  {
    const ScopedVariable password("QXHOST_PASSWORD", "secret");
    Do({"command", "PROTECT=CUST"});
    EXPECT_EQ(Do({"select", "CUST"}), kRows);
  }
  // The variable is gone with its scope, so the table that is now protected refuses to open.
  EXPECT_THAT(Fail({"select", "CUST"}), Code(2));
}

// qxhost is user B.
class TwoUsers : public Qxhost {
 protected:
  // The directory given with --option is the one that user A reaches as N:\. Both must name the
  // same one to see each other's locks.
  TwoUsers() { options_ = {"--user", "B", "--option", scratch_.native()}; }

  // A process in which user A takes what `take` does, and then waits to be killed.
  static auto UserA(const std::function<int16_t(host::Database&, host::Query&)>& take) {
    // Runs in the child. The signal is sent only after `take` succeeds, as a failed ASSERT returns
    // before it. The host objects live on while the child waits, and a kill skips their
    // destructors, so what was taken is left as a dead user leaves it.
    return [take](const Rendezvous& parent) {
      host::Host host;
      host::Driver driver(host, "PDXDRV");
      host::Database db(driver);
      host::Query query(db);
      ASSERT_EQ(driver.Open({.user = "user A", .options = "N:\\"}), RC_OK);
      ASSERT_EQ(db.Open({.name = "M:\\"}), RC_OK);
      ASSERT_EQ(take(db, query), RC_OK);
      parent.Signal();
      parent.Await();
    };
  }

  ScopedDrive network_{'N', scratch_.native(), platform::DriveKind::kRemote};
  ScopedDrive data_{'M', tables_, platform::DriveKind::kRemote};
};

TEST_F(TwoUsers, NeedANetworkDirectory) {
  options_ = {};
  EXPECT_THAT(Fail({"tables"}), Code(2));
  Do({"--setup", scratch_.native(), "tables"});
  Do({"--option", "NOSHARE", "tables"});
}

TEST_F(TwoUsers, ALockedTableKeepsTheOtherOut) {
  CreateCustomers();
  ChildProcess a(UserA([](auto& db, auto&) { return db.LockTable("CUST"); }));
  ASSERT_TRUE(a.Await());
  EXPECT_THAT(Fail({"select", "CUST"}), AllOf(Code(92), HasSubstr("{locked by user A}")));
  EXPECT_THAT(Fail({"drop", "CUST"}), AllOf(Code(92), HasSubstr("(locked by user A)")));
  EXPECT_THAT(Fail({"command", "PROTECT=CUST,x"}), Code(92));
  EXPECT_THAT(ListNames(tables_), ElementsAre("CUST.DB", "CUST.LCK", "CUST.PX"));
  a.Kill();
  // The lock of a killed user no longer counts, though that user never released it.
  EXPECT_EQ(Do({"select", "CUST"}), kRows);
}

TEST_F(TwoUsers, AnOpenQueryKeepsOutChangesUntilItsUserDies) {
  CreateCustomers();
  ChildProcess a(UserA([](auto&, host::Query& query) { return query.Open({.from = {"CUST"}}); }));
  ASSERT_TRUE(a.Await());
  // An open query shares the table with other readers and refuses only changes, unlike LockTable,
  // which also refuses the select.
  EXPECT_EQ(Do({"select", "CUST"}), kRows);
  EXPECT_THAT(Fail({"insert", "CUST"}, "ID\n4\n"), AllOf(Code(20), HasSubstr("CUST is locked")));
  EXPECT_THAT(Fail({"update", "CUST", "--set", "QTY", "1"}), Code(20));
  EXPECT_THAT(Fail({"delete", "CUST"}), Code(20));
  a.Kill();
  Do({"insert", "CUST"}, "ID\n4\n");
  EXPECT_EQ(Do({"select", "CUST"}), kRows + std::string("4,,,\n"));
}

// A pipe of the least size between the test and qxhost's standard input or output.
class PipedProgram {
 public:
  // `stream` is 0 or 1 and is also the index of the pipe end that qxhost gets: it reads from
  // ends[0] or writes to ends[1]. The test keeps the other.
  PipedProgram(const Words& command, int stream) {
    std::array<int, 2> ends = {};
    // Both ends close on exec, but the copy that dup2 makes does not. Otherwise qxhost would
    // itself hold the writing end of its input and never see it end.
    EXPECT_EQ(pipe2(ends.data(), O_CLOEXEC), 0);
    // The kernel rounds the size of 1 up to its least, a page, and returns what it set.
    capacity_ = fcntl(ends[0], F_SETPIPE_SZ, 1);
    end_ = ends[1 - stream];
    child_.emplace([&](const Rendezvous&) {
      std::vector<char*> arguments;
      for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
      arguments.push_back(nullptr);
      dup2(ends[stream], stream);
      std::signal(SIGINT, SIG_DFL);  // A test that runs in the background inherits it as ignored.
      execv(arguments[0], arguments.data());
    });
    // While the test held this end too, it would never read an end of file after qxhost exits.
    close(ends[stream]);
  }

  bool ReadSome() const {
    std::array<char, 512> buffer;
    return read(end_, buffer.data(), buffer.size()) > 0;
  }

  // Returns only when the program has dealt with the lines, as it must go on to read empty ones.
  void Feed(std::string lines) const {
    // With a pipe of 4096 bytes this adds 16384 newlines. The write returns with at most 4096
    // bytes still in the pipe, so at least 12288 newlines, and all the lines before them, have
    // been read.
    lines.append(4 * capacity_, '\n');
    EXPECT_EQ(write(end_, lines.data(), lines.size()), std::ssize(lines));
  }

  void Interrupt(int signal = SIGINT) const { kill(child_->pid(), signal); }

  int CloseAndWait() {
    // Closing comes first: it ends the program's input or breaks its output. Waiting first could
    // hang, with the program still waiting on the pipe.
    close(end_);
    return child_->Wait();
  }

 private:
  int end_ = -1;
  size_t capacity_ = 0;
  std::optional<ChildProcess> child_;
};

TEST_F(Qxhost, OutlivesAHangUpUnderNohup) {
  // PipedProgram sets no working directory, so the database has to be named.
  options_ = {"--database", tables_};
  CreateCustomers();
  // An ignored signal stays ignored through fork and exec, which is how nohup works. The test
  // restores its own handling once the child is started.
  const auto before = std::signal(SIGHUP, SIG_IGN);
  PipedProgram inserting(Command({"insert", "CUST"}), STDIN_FILENO);
  std::signal(SIGHUP, before);
  inserting.Feed("ID,QTY\n4,4\n");
  inserting.Interrupt(SIGHUP);
  EXPECT_EQ(inserting.CloseAndWait(), 0);
}

TEST_F(TwoUsers, CtrlCAndAClosedPipeLeaveNoLockBehind) {
  options_.insert(options_.end(), {"--database", tables_});
  Do({"create", "T", "N:short", "TEXT:text:250"});
  // About 25,000 bytes, far more than a least pipe of 4096 holds, so a select of them is still
  // writing when the test looks at the lock.
  std::string rows = "N,TEXT\n";
  for (int n = 0; n < 100; ++n) rows += std::to_string(n) + ',' + std::string(250, 'x') + '\n';

  PipedProgram inserting(Command({"insert", "T"}), STDIN_FILENO);
  inserting.Feed(rows);
  inserting.Interrupt();
  EXPECT_EQ(inserting.CloseAndWait(), 1);
  // The interrupted insert keeps the rows it had already dealt with.
  EXPECT_EQ(Do({"select", "T"}), rows);

  // The first round interrupts the select and reads on, so that it is not stuck in a write; it
  // exits with 1. The second only closes the pipe, which counts as a normal end with 0.
  for (const bool interrupt : {true, false}) {
    PipedProgram selecting(Command({"select", "T"}), STDOUT_FILENO);
    ASSERT_TRUE(selecting.ReadSome());
    EXPECT_THAT(ListNames(tables_), ElementsAre("T.DB", "T.LCK"));
    if (interrupt) selecting.Interrupt();
    while (interrupt && selecting.ReadSome()) continue;
    EXPECT_EQ(selecting.CloseAndWait(), interrupt ? 1 : 0);
    EXPECT_THAT(ListNames(tables_), ElementsAre("T.DB"));
  }
}

}  // namespace
}  // namespace qx::test
