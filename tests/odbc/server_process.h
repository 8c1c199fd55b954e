// What the database servers that the tests start for themselves share: a private directory with a
// short path (a socket's path must be short), the server's process, and the wait for its answer.
// Both end with the object, whatever the test did.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/common/process.h"

namespace qx::test {

class ServerProcess {
 public:
  // Makes /tmp/quarrix-NAME-XXXXXX. `stop_signal` is the one that ends the server cleanly.
  ServerProcess(const std::string& name, int stop_signal);
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess();

  const std::filesystem::path& directory() const { return directory_; }

  // Starts the server in a child, which `become_server` replaces by the server's program.
  void Start(const std::function<void()>& become_server);

  // Returns when `answers` holds, or false when the process deadline passes first.
  [[nodiscard]] static bool AwaitAnswer(const std::function<bool()>& answers);

 private:
  std::filesystem::path directory_;
  int stop_signal_;
  std::optional<ChildProcess> server_;
};

// Replaces this process by `command`, which ends when the test's process does, on `death_signal`.
// Returns only by throwing.
[[noreturn]] void BecomeServer(std::vector<std::string> command, int death_signal);

}  // namespace qx::test
