/*
 * Sets up a private MariaDB server and gives each caller a database with a matching data source.
 * Start fills the data directory, launches the server, waits for an answer and only then creates
 * the test user. Statements run through the command-line client as root over the socket, so none
 * of this depends on the ODBC driver under test.
 */
#include "tests/odbc/mariadb_server.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

#include "tests/common/files.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// The server runs as root only when it is told to.
std::vector<std::string> UserOptions() {
  if (geteuid() == 0) return {"--user=root"};
  return {};
}

ScopedDataSource::Settings SettingsFor(const MariaDbServer& server, const char* charset) {
  ScopedDataSource::Settings settings = {{"Socket", server.socket().string()}};
  if (charset != nullptr) settings["Charset"] = charset;
  return settings;
}

}  // namespace

// If Start throws, this class's destructor does not run, but that of process_ does, since the
// member is complete by then.
MariaDbServer::MariaDbServer() : process_("mariadb", SIGTERM) { Start(); }

void MariaDbServer::Start() {
  const auto fail = [this](const std::string& why) {
    std::error_code missing;
    // The log may not exist yet when the installation fails. The error code keeps that check from
    // throwing in place of the real reason.
    throw std::runtime_error(
        why + "\n" +
        (fs::exists(directory() / "log", missing) ? ReadFile(directory() / "log") : ""));
  };
  std::vector<std::string> install = CommandOf("mariadb-install-db");
  // This method creates a root account without a password, which RunSql needs, since it gives
  // none.
  install.insert(install.end(), {"--auth-root-authentication-method=normal", "--skip-test-db",
                                 "--skip-name-resolve"});
  const ProgramOutcome installed = RunProgram(install);
  if (installed.exit_code != 0) fail(installed.out + installed.err);

  process_.Start([this] {
    std::vector<std::string> command = CommandOf("/usr/sbin/mariadbd");
    // The log is not flushed at each commit, which gives up durability for speed; the data is not
    // kept after the tests.
    command.insert(command.end(),
                   {"--socket=" + socket().string(), "--skip-networking",
                    "--pid-file=" + (directory() / "pid").string(),
                    "--log-error=" + (directory() / "log").string(), "--skip-log-bin",
                    "--innodb-buffer-pool-size=16M", "--innodb-flush-log-at-trx-commit=0",
                    "--max-connections=40", "--table-open-cache=200", "--open-files-limit=1000",
                    "--character-set-server=utf8mb4"});
    BecomeServer(std::move(command), SIGTERM);
  });
  if (!ServerProcess::AwaitAnswer([this] { return RunSql("SELECT 1").exit_code == 0; })) {
    fail("the server does not answer");
  }
  Administer(std::string("CREATE USER ") + kUser + "@localhost IDENTIFIED BY '" + kPassword +
             "'; GRANT ALL ON *.* TO " + kUser + "@localhost");
}

void MariaDbServer::Administer(const std::string& sql) const {
  const ProgramOutcome outcome = RunSql(sql);
  if (outcome.exit_code != 0) throw std::runtime_error(outcome.err);
}

std::vector<std::string> MariaDbServer::CommandOf(const std::string& program) const {
  // MariaDB's programs accept --no-defaults only as their first option. It keeps the machine's
  // configuration files from having a say.
  std::vector<std::string> command = {program, "--no-defaults",
                                      "--datadir=" + (directory() / "data").string()};
  for (std::string& option : UserOptions()) command.push_back(std::move(option));
  return command;
}

ProgramOutcome MariaDbServer::RunSql(const std::string& sql) const {
  return RunProgram({"mariadb", "--no-defaults", "--socket=" + socket().string(), "--user=root",
                     "--batch", "--execute=" + sql});
}

MariaDbDatabase::MariaDbDatabase(const MariaDbServer& server, const char* charset)
    : source(kMariaDbDriver, SettingsFor(server, charset)) {
  // The source comes first, since its unique name serves as the database's name too. The Database
  // setting is added once that database exists and before anyone connects.
  server.Administer("CREATE DATABASE " + source.name());
  WriteOdbcIni(source.name(), "Database", source.name().c_str());
}

}  // namespace qx::test
