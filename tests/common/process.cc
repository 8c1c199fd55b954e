/*
 * Forks a child, joins it to the test by a socket pair and turns its end into an exit code. The
 * child runs its function and leaves through _exit, so it never returns into the test's code.
 * RunProgram builds on this: its child redirects the standard streams to scratch files and then
 * replaces itself with the program. A negative exit_code_ means that the child has not been waited
 * for, so Wait and Kill collect it just once.
 */
#include "tests/common/process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "build_paths.h"
#include "platform/clock.h"
#include "tests/common/files.h"

namespace qx::test {
namespace {

constexpr int kCannotStart = 127;

void Require(bool succeeded, const char* call) {
  if (!succeeded) throw std::system_error(errno, std::generic_category(), call);
}

int FailuresSoFar() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr) return 0;
  int failures = 0;
  for (int i = 0; i < test->result()->total_part_count(); ++i) {
    if (test->result()->GetTestPartResult(i).failed()) ++failures;
  }
  return failures;
}

[[noreturn]] void RunAndExit(const std::function<void(const Rendezvous&)>& body, int socket) {
  // The kernel kills the child when its parent dies, and this still holds after execvp.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The fork copies the failures recorded so far. With 2 before the body, 2 after it is success
  // and 3 is not.
  const int inherited_failures = FailuresSoFar();
  bool succeeded = false;
  try {
    body(Rendezvous(socket));
    succeeded = FailuresSoFar() == inherited_failures;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "The child process threw: %s\n", error.what());
  }
  // _exit flushes nothing, so buffered output must go out first.
  std::fflush(nullptr);
  _exit(succeeded ? EXIT_SUCCESS : EXIT_FAILURE);
}

int ExitCodeOf(int wait_status) {
  // A child ended by SIGKILL, signal 9, gives 128 + 9 = 137.
  return WIFSIGNALED(wait_status) ? kSignalExitBase + WTERMSIG(wait_status)
                                  : WEXITSTATUS(wait_status);
}

void Redirect(int standard_descriptor, const std::filesystem::path& path, int flags) {
  // dup2 does not copy the close-on-exec flag, so the program gets the standard descriptor and not
  // this one.
  const int file = open(path.c_str(), flags | O_CLOEXEC, S_IRUSR | S_IWUSR);
  Require(file >= 0 && dup2(file, standard_descriptor) >= 0, "redirect");
}

[[noreturn]] void Execute(std::vector<std::string> command, const ProgramOptions& options) {
  for (const auto& [name, value] : options.environment) {
    setenv(name.c_str(), value.c_str(), /*overwrite=*/1);
  }
  if (!options.directory.empty()) std::filesystem::current_path(options.directory);
  std::vector<char*> argv;
  argv.reserve(command.size() + 1);
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  // Returns only if the program could not be started.
  execvp(argv.front(), argv.data());
  std::perror(argv.front());
  _exit(kCannotStart);
}

}  // namespace

void Rendezvous::Signal() const {
  const char token = 0;
  // Without MSG_NOSIGNAL, sending to a closed end would kill this process with SIGPIPE.
  send(socket_, &token, sizeof token, MSG_NOSIGNAL);
}

bool Rendezvous::Await() const {
  pollfd request = {.fd = socket_, .events = POLLIN};
  char token = 0;
  // A closed end also makes the socket readable, but then recv gives 0 bytes, which counts as
  // false.
  return poll(&request, 1, std::chrono::milliseconds(kProcessTimeout).count()) == 1 &&
         recv(socket_, &token, sizeof token, 0) == sizeof token;
}

ChildProcess::ChildProcess(const std::function<void(const Rendezvous&)>& body) {
  int ends[2];
  Require(socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0, "socketpair");
  std::fflush(nullptr);  // Or the child would print the buffered output again.
  pid_ = fork();
  Require(pid_ >= 0, "fork");
  if (pid_ == 0) {
    // Each side closes the other's end; a copy kept open would hide the other's exit from Await.
    close(ends[0]);
    RunAndExit(body, ends[1]);
  }
  close(ends[1]);
  socket_ = ends[0];
}

ChildProcess::~ChildProcess() {
  Kill();
  close(socket_);
}

int ChildProcess::Wait(std::chrono::seconds timeout) {
  const platform::Deadline deadline(timeout);
  while (exit_code_ < 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exit_code_ = ExitCodeOf(status);
    } else if (!deadline.Pause()) {
      // Sets exit_code_, which ends the loop.
      Kill();
    }
  }
  return exit_code_;
}

void ChildProcess::Kill() {
  // Once waited for, the pid may belong to another process.
  if (exit_code_ >= 0) return;
  kill(pid_, SIGKILL);
  int status = 0;
  waitpid(pid_, &status, 0);
  exit_code_ = ExitCodeOf(status);
}

int RunInChild(const std::function<void()>& body) {
  return ChildProcess([&](const Rendezvous&) { body(); }).Wait();
}

ProgramOutcome RunProgram(const std::vector<std::string>& command, const ProgramOptions& options) {
  // Files, unlike pipes, never fill up, and do not keep us waiting for a program's own children.
  const ScratchDirectory streams;
  streams.Write("in", options.input);
  ChildProcess child([&](const Rendezvous&) {
    Redirect(STDIN_FILENO, streams.native("in"), O_RDONLY);
    Redirect(STDOUT_FILENO, streams.native("out"), O_WRONLY | O_CREAT);
    Redirect(STDERR_FILENO, streams.native("err"), O_WRONLY | O_CREAT);
    // Comes after the redirections, so the reason for a failed start lands in "err".
    Execute(command, options);
  });
  const int exit_code = child.Wait(options.timeout);
  return {exit_code, streams.Read("out"), streams.Read("err")};
}

std::string ProgramPath(const std::string& name) { return QX_BIN_DIR "/" + name; }

}  // namespace qx::test
