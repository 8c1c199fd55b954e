#include "tests/controllers/mss/tds_server.h"

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace qx::test {
namespace {

// The client library brings in libraries with thread-local storage of their own. When the
// controller is unloaded they go with it, and the leak checker, which reads every thread's storage
// at exit, then stops the process on what is left of theirs. Loaded here once and never unloaded,
// they stay for the life of the tests.
void KeepClientLibraryLoaded() {
  [[maybe_unused]] static void* const library = dlopen(QX_CLIENT_LIBRARY, RTLD_NOW | RTLD_NODELETE);
}

}  // namespace

TdsServer::TdsServer() : configuration_("FREETDSCONF", home_.native("freetds.conf").string()) {
  KeepClientLibraryLoaded();
  WriteUsers(home_);
  home_.Write("stock.db", "");
  Restart();
}

void TdsServer::Restart() {
  process_.reset();
  const std::filesystem::path announcement = home_.native("freetds.conf");
  std::filesystem::remove(announcement);
  process_.emplace([this](const Rendezvous&) {
    execl(ProgramPath("tdsserver").c_str(), "tdsserver", home_.native().c_str(), nullptr);
  });
  const auto deadline = std::chrono::steady_clock::now() + kProcessTimeout;
  while (!std::filesystem::exists(announcement)) {
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("no tdsserver");
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace qx::test
