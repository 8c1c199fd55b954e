#include "platform/program.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/internal/location.h"
#include "platform/internal/process_wide.h"

namespace qx::platform {
namespace {

// Nobody waits for the programs, so each start collects those that have ended since the last.
class StartedPrograms {
 public:
  void Add(pid_t process) {
    std::erase_if(running_, [](pid_t other) { return waitpid(other, nullptr, WNOHANG) != 0; });
    running_.push_back(process);
  }

 private:
  std::vector<pid_t> running_;
};

// Has the new process change to the platform's current directory, if that still exists.
class SpawnActions {
 public:
  SpawnActions() {
    posix_spawn_file_actions_init(&actions_);
    if (const Result<std::string> directory = internal::LocateDirectory("."); directory.ok()) {
      posix_spawn_file_actions_addchdir_np(&actions_, directory->c_str());
    }
  }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }

  const posix_spawn_file_actions_t* get() const { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

}  // namespace

Result<int> StartProgram(std::string_view path, const std::vector<std::string>& arguments) {
  Result<std::string> program = internal::LocateFileOrImage(path);
  if (!program.ok()) return program.error();

  std::vector<std::string> words = arguments;
  std::vector<char*> argv = {program->data()};
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  pid_t process = 0;
  const SpawnActions actions;
  const int error = posix_spawn(&process, argv[0], actions.get(), nullptr, argv.data(), environ);
  if (error != 0) return internal::ErrorFor(error);
  internal::ProcessWide<StartedPrograms>().Add(process);
  return process;
}

}  // namespace qx::platform
