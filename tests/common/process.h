// Other processes for tests: a function run in a child, and a program run to its end.
// Every wait has a generous deadline, and no child outlives the test.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qx::test {

inline constexpr std::chrono::seconds kProcessTimeout{120};

// The exit code reported for a process that a signal ended is this plus the signal's number.
inline constexpr int kSignalExitBase = 128;

// One end of the line between a test and its child.
class Rendezvous {
 public:
  explicit Rendezvous(int socket) : socket_(socket) {}

  // Lets one Await at the other end return.
  void Signal() const;

  // Waits for a Signal from the other end. False if that process ended or the deadline passed.
  bool Await() const;

 private:
  int socket_;
};

// Runs a function in a forked copy of this process.
//
//   ChildProcess child([&](const Rendezvous& parent) {
//     const auto file = File::Open(path, Access::kRead, Share::kDenyAll);
//     ASSERT_TRUE(file.ok());
//     parent.Signal();
//     parent.Await();
//   });
//   ASSERT_TRUE(child.Await());
//   ...
//   child.Kill();
//
// The child exits with 0, or with 1 if an expectation failed in it or the function threw. It runs
// no destructors of the test's objects. It shares the files that were open at the fork, and must
// leave those alone.
class ChildProcess {
 public:
  explicit ChildProcess(const std::function<void(const Rendezvous& parent)>& body);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();  // Kills a child that is still running.

  void Signal() const { Rendezvous(socket_).Signal(); }
  [[nodiscard]] bool Await() const { return Rendezvous(socket_).Await(); }

  // Waits for the end and gives the exit code. A child that overruns `timeout` is killed.
  [[nodiscard]] int Wait(std::chrono::seconds timeout = kProcessTimeout);

  // Ends the child as a crash would, and returns when it is gone.
  void Kill();

  int pid() const { return pid_; }

 private:
  int pid_ = 0;
  int socket_ = -1;
  int exit_code_ = -1;  // Until the child has ended.
};

// Runs a function in a child, as above, and gives its exit code.
[[nodiscard]] int RunInChild(const std::function<void()>& body);

struct ProgramOptions {
  std::string input = {};                               // Its standard input.
  std::map<std::string, std::string> environment = {};  // On top of this process's.
  std::filesystem::path directory = {};                 // By default this process's.
  std::chrono::seconds timeout = kProcessTimeout;       // After which it is killed.
};

struct ProgramOutcome {
  int exit_code = 0;  // 127 if it could not be started.
  std::string out;
  std::string err;
};

// Runs `command[0]`, found along PATH unless it has a "/", with the rest as its arguments.
ProgramOutcome RunProgram(const std::vector<std::string>& command,
                          const ProgramOptions& options = {});

// The native path of a file in the program directory, such as "qxhost" or "pdxdrv.so".
std::string ProgramPath(const std::string& name);

}  // namespace qx::test
