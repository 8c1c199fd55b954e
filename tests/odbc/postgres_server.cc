/*
 * Sets up a database cluster in the directory of process_ and runs the server there. The
 * constructor finds the installed programs and, when it runs as root, gives the directory to an
 * unprivileged user. Start() then lets initdb finish, launches the server and asks it a trivial
 * query until psql succeeds. Both server programs enter through BecomeProgram() in a child, while
 * psql runs with the test's own rights and reaches the server through the socket in that
 * directory.
 */
#include "tests/odbc/postgres_server.h"

#include <grp.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "tests/common/files.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// The server refuses to run as root.
constexpr uid_t kNobody = 65534;

// Directory order is unspecified, so with several versions installed either may be taken.
fs::path FindPrograms() {
  for (const fs::directory_entry& version : fs::directory_iterator("/usr/lib/postgresql")) {
    if (fs::exists(version.path() / "bin/initdb")) return version.path() / "bin";
  }
  throw std::runtime_error("no PostgreSQL server is installed");
}

// Groups go before the user, since after setuid() the process may no longer change them.
bool GiveUpRoot() {
  return geteuid() != 0 ||
         (setgroups(0, nullptr) == 0 && setgid(kNobody) == 0 && setuid(kNobody) == 0);
}

}  // namespace

PostgresServer::PostgresServer() : programs_(FindPrograms()), process_("postgres", SIGQUIT) {
  // The server runs as another user, who must be able to get in.
  if (geteuid() == 0 && chown(socket_directory().c_str(), kNobody, kNobody) != 0) {
    throw std::runtime_error("cannot give the server its directory");
  }
  Start();
}

void PostgresServer::Administer(const std::string& sql) const {
  const ProgramOutcome outcome = RunSql(sql);
  if (outcome.exit_code != 0) throw std::runtime_error(outcome.err);
}

void PostgresServer::Start() {
  const fs::path& directory = socket_directory();
  const auto fail = [&directory] { throw std::runtime_error(ReadFile(directory / "log")); };
  WriteFile(directory / "password", kPassword);
  // The test's user wrote the file, but initdb may read it as kNobody.
  fs::permissions(directory / "password", fs::perms::others_read, fs::perm_options::add);
  const int made = RunInChild([this] {
    BecomeProgram({"initdb", "--pgdata=data", "--no-sync", "--no-locale", "--encoding=UTF8",
                   "--auth=md5", "--pwfile=password", "--username", kUser});
  });
  if (made != 0) fail();

  // On SIGQUIT, which stops it, the server ends its own children first.
  process_.Start([this, &directory] {
    BecomeProgram({"postgres", "-D", "data", "-k", directory, "--listen_addresses=", "--fsync=off",
                   "--shared_buffers=8MB"});
  });
  if (!ServerProcess::AwaitAnswer([this] { return RunSql("SELECT 1").exit_code == 0; })) fail();
}

ProgramOutcome PostgresServer::RunSql(const std::string& sql) const {
  return RunProgram({programs_ / "psql", "--no-psqlrc", "--host", socket_directory(), "--port=5432",
                     "--username", kUser, "--command", sql, "postgres"},
                    {.environment = {{"PGPASSWORD", kPassword}}});
}

void PostgresServer::BecomeProgram(std::vector<std::string> command) const {
  command.front() = programs_ / command.front();
  // The relative names data, password and log are resolved here.
  fs::current_path(socket_directory());
  // PGPORT would move the server away from port 5432, where RunSql() looks for it.
  if (GiveUpRoot() && unsetenv("PGPORT") == 0 && std::freopen("log", "a", stderr) != nullptr &&
      dup2(STDERR_FILENO, STDOUT_FILENO) >= 0) {
    BecomeServer(std::move(command), SIGQUIT);
  }
  throw std::runtime_error("cannot start " + command.front());
}

}  // namespace qx::test
