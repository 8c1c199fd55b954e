#include "tests/odbc/postgres_server.h"

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/clock.h"
#include "tests/common/files.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// The server refuses to run as root.
constexpr uid_t kNobody = 65534;

fs::path FindPrograms() {
  for (const fs::directory_entry& version : fs::directory_iterator("/usr/lib/postgresql")) {
    if (fs::exists(version.path() / "bin/initdb")) return version.path() / "bin";
  }
  throw std::runtime_error("no PostgreSQL server is installed");
}

// Not a scratch directory: a socket's path must be short, and another user must be able to get in.
fs::path MakeDirectory() {
  std::string path = "/tmp/quarrix-postgres-XXXXXX";
  if (mkdtemp(path.data()) == nullptr ||
      (geteuid() == 0 && chown(path.c_str(), kNobody, kNobody) != 0)) {
    throw std::runtime_error("cannot make a directory for the server");
  }
  return path;
}

bool GiveUpRoot() {
  return geteuid() != 0 ||
         (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0);
}

}  // namespace

PostgresServer::PostgresServer() : programs_(FindPrograms()), directory_(MakeDirectory()) {
  try {
    Start();
  } catch (...) {
    Stop();
    throw;
  }
}

PostgresServer::~PostgresServer() { Stop(); }

void PostgresServer::Administer(const std::string& sql) const {
  const ProgramOutcome outcome = RunSql(sql);
  if (outcome.exit_code != 0) throw std::runtime_error(outcome.err);
}

void PostgresServer::Start() {
  const auto fail = [this] { throw std::runtime_error(ReadFile(directory_ / "log")); };
  WriteFile(directory_ / "password", kPassword);
  fs::permissions(directory_ / "password", fs::perms::others_read, fs::perm_options::add);
  const int made = RunInChild([this] {
    BecomeProgram({"initdb", "--pgdata=data", "--no-sync", "--no-locale", "--encoding=UTF8",
                   "--auth=md5", "--pwfile=password", "--username", kUser});
  });
  if (made != 0) fail();

  server_.emplace([this](const Rendezvous& /*parent*/) {
    BecomeProgram({"postgres", "-D", "data", "-k", directory_, "--listen_addresses=", "--fsync=off",
                   "--shared_buffers=8MB"});
  });
  const platform::Deadline deadline(kProcessTimeout);
  while (RunSql("SELECT 1").exit_code != 0) {
    if (!deadline.Pause()) fail();
  }
}

void PostgresServer::Stop() {
  // On this signal the server ends its own children first.
  if (server_ && kill(server_->pid(), SIGQUIT) == 0) static_cast<void>(server_->Wait());
  std::error_code ignored;
  fs::remove_all(directory_, ignored);
}

ProgramOutcome PostgresServer::RunSql(const std::string& sql) const {
  return RunProgram({programs_ / "psql", "--no-psqlrc", "--host", directory_, "--port=5432",
                     "--username", kUser, "--command", sql, "postgres"},
                    {.environment = {{"PGPASSWORD", kPassword}}});
}

void PostgresServer::BecomeProgram(std::vector<std::string> command) const {
  command.front() = programs_ / command.front();
  std::vector<char*> arguments;
  for (std::string& word : command) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  fs::current_path(directory_);
  // The signal ends the server with a test that crashes. A change of user would clear it.
  if (GiveUpRoot() && prctl(PR_SET_PDEATHSIG, SIGQUIT) == 0 && unsetenv("PGPORT") == 0 &&
      std::freopen("log", "a", stderr) != nullptr && dup2(STDERR_FILENO, STDOUT_FILENO) >= 0) {
    execv(arguments.front(), arguments.data());
  }
  throw std::runtime_error("cannot start " + command.front());
}

}  // namespace qx::test
