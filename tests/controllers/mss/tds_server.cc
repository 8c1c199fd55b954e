#include "tests/controllers/mss/tds_server.h"

#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace qx::test {

TdsServer::TdsServer() : configuration_("FREETDSCONF", home_.native("freetds.conf").string()) {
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
