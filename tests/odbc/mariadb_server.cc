#include "tests/odbc/mariadb_server.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <stdexcept>

#include "platform/clock.h"
#include "tests/common/files.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

// Not a scratch directory: a socket's path must be short.
fs::path MakeDirectory() {
  std::string path = "/tmp/quarrix-mariadb-XXXXXX";
  if (mkdtemp(path.data()) == nullptr) throw std::runtime_error("cannot make a directory");
  return path;
}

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

MariaDbServer::MariaDbServer() : directory_(MakeDirectory()) {
  try {
    Start();
  } catch (...) {
    Stop();
    throw;
  }
}

MariaDbServer::~MariaDbServer() { Stop(); }

void MariaDbServer::Administer(const std::string& sql) const {
  const ProgramOutcome outcome = RunSql(sql);
  if (outcome.exit_code != 0) throw std::runtime_error(outcome.err);
}

std::vector<std::string> MariaDbServer::CommandOf(const std::string& program) const {
  std::vector<std::string> command = {program, "--no-defaults",
                                      "--datadir=" + (directory_ / "data").string()};
  for (std::string& option : UserOptions()) command.push_back(std::move(option));
  return command;
}

void MariaDbServer::Start() {
  const auto fail = [this](const std::string& why) {
    std::error_code missing;
    throw std::runtime_error(
        why + "\n" + (fs::exists(directory_ / "log", missing) ? ReadFile(directory_ / "log") : ""));
  };
  std::vector<std::string> install = CommandOf("mariadb-install-db");
  install.insert(install.end(), {"--auth-root-authentication-method=normal", "--skip-test-db",
                                 "--skip-name-resolve"});
  const ProgramOutcome installed = RunProgram(install);
  if (installed.exit_code != 0) fail(installed.out + installed.err);

  server_.emplace([this](const Rendezvous& /*parent*/) {
    std::vector<std::string> command = CommandOf("/usr/sbin/mariadbd");
    command.insert(command.end(),
                   {"--socket=" + socket().string(), "--skip-networking",
                    "--pid-file=" + (directory_ / "pid").string(),
                    "--log-error=" + (directory_ / "log").string(), "--skip-log-bin",
                    "--innodb-buffer-pool-size=16M", "--innodb-flush-log-at-trx-commit=0",
                    "--max-connections=40", "--table-open-cache=200", "--open-files-limit=1000",
                    "--character-set-server=utf8mb4"});
    std::vector<char*> arguments;
    for (std::string& word : command) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    // The signal ends the server with a test that crashes.
    if (prctl(PR_SET_PDEATHSIG, SIGTERM) == 0) execv(arguments.front(), arguments.data());
    throw std::runtime_error("cannot start the server");
  });
  const platform::Deadline deadline(kProcessTimeout);
  while (RunSql("SELECT 1").exit_code != 0) {
    if (!deadline.Pause()) fail("the server does not answer");
  }
  Administer(std::string("CREATE USER ") + kUser + "@localhost IDENTIFIED BY '" + kPassword +
             "'; GRANT ALL ON *.* TO " + kUser + "@localhost");
}

void MariaDbServer::Stop() {
  if (server_ && kill(server_->pid(), SIGTERM) == 0) static_cast<void>(server_->Wait());
  std::error_code ignored;
  fs::remove_all(directory_, ignored);
}

ProgramOutcome MariaDbServer::RunSql(const std::string& sql) const {
  return RunProgram({"mariadb", "--no-defaults", "--socket=" + socket().string(), "--user=root",
                     "--batch", "--execute=" + sql});
}

MariaDbDatabase::MariaDbDatabase(const MariaDbServer& server, const char* charset)
    : source(kMariaDbDriver, SettingsFor(server, charset)) {
  server.Administer("CREATE DATABASE " + source.name());
  WriteOdbcIni(source.name(), "Database", source.name().c_str());
}

}  // namespace qx::test
