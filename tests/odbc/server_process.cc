/*
 * Runs a database server as a child process in a fresh directory under /tmp. Start makes the
 * child, whose callback is meant to end in BecomeServer, and AwaitAnswer then polls until the
 * server responds. The destructor stops the server before it removes the directory.
 */
#include "tests/odbc/server_process.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/clock.h"

namespace qx::test {

namespace fs = std::filesystem;

ServerProcess::ServerProcess(const std::string& name, int stop_signal) : stop_signal_(stop_signal) {
  std::string path = "/tmp/quarrix-" + name + "-XXXXXX";
  // mkdtemp replaces the X's in `path` itself, so the name is read from there afterwards.
  if (mkdtemp(path.data()) == nullptr) throw std::runtime_error("cannot make a directory");
  directory_ = path;
}

ServerProcess::~ServerProcess() {
  // Waiting comes before the removal, or the server could still be writing files there.
  if (server_ && kill(server_->pid(), stop_signal_) == 0) static_cast<void>(server_->Wait());
  std::error_code ignored;
  fs::remove_all(directory_, ignored);
}

void ServerProcess::Start(const std::function<void()>& become_server) {
  server_.emplace([&become_server](const Rendezvous& /*parent*/) { become_server(); });
}

bool ServerProcess::AwaitAnswer(const std::function<bool()>& answers) {
  const platform::Deadline deadline(kProcessTimeout);
  // Asks once before the first pause, so a server that is already up costs no wait.
  while (!answers()) {
    if (!deadline.Pause()) return false;
  }
  return true;
}

void BecomeServer(std::vector<std::string> command, int death_signal) {
  std::vector<char*> arguments;
  // The pointers refer to the words in `command`, which must not change before execv.
  for (std::string& word : command) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  // The signal ends the server with a test that crashes. A change of user would clear it, so it is
  // set last.
  if (prctl(PR_SET_PDEATHSIG, death_signal) == 0) execv(arguments.front(), arguments.data());
  throw std::runtime_error("cannot start " + command.front());
}

}  // namespace qx::test
