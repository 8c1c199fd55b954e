// tdsserver: a small server that stands in for SQL Server. See docs/sql-server.md.

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <thread>

#include "standins/tds/client.h"

namespace qx::tds {
namespace {

constexpr int kExitFailure = 1;
constexpr int kExitBadUsage = 2;

// Passes a good result through, so that a call can be wrapped where it stands. A negative one is
// thrown with errno, so nothing that could change errno may come between the failing call and this
// check.
int Checked(int result, const char* what) {
  if (result < 0) throw std::system_error(errno, std::generic_category(), what);
  return result;
}

// The file appears whole, and only once clients can connect.
void Announce(const std::filesystem::path& home, int port) {
  const std::filesystem::path draft = home / "freetds.new";
  std::ofstream file(draft);
  file << "[standin]\nhost = 127.0.0.1\nport = " << port << "\ntds version = 4.2\n";
  // Closing flushes the text, so the check below also sees a write that failed late. Only then
  // does the rename put the draft in place.
  file.close();
  Checked(file ? 0 : -1, "cannot write freetds.conf");
  std::filesystem::rename(draft, home / "freetds.conf");
}

[[noreturn]] void Serve(const std::filesystem::path& home) {
  const int listener = Checked(socket(AF_INET, SOCK_STREAM, 0), "socket");
  // No port is set, so it is zero and the system picks a free one. getsockname writes that port
  // back into the address for Announce.
  sockaddr_in address = {.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof(address);
  Checked(bind(listener, reinterpret_cast<sockaddr*>(&address), size), "bind");
  Checked(listen(listener, SOMAXCONN), "listen");
  Checked(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size), "getsockname");
  Announce(home, ntohs(address.sin_port));

  while (true) {
    const int client = Checked(accept(listener, nullptr, nullptr), "accept");
    const int on = 1;
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    // The thread gets its own copies of the socket's number and the path, and runs on unjoined
    // while the loop accepts the next client.
    std::thread(ServeClient, client, home).detach();
  }
}

}  // namespace
}  // namespace qx::tds

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tdsserver DIRECTORY\n";
    return qx::tds::kExitBadUsage;
  }
  try {
    qx::tds::Serve(argv[1]);
  } catch (const std::exception& failure) {
    std::cerr << "tdsserver: " << failure.what() << '\n';
    return qx::tds::kExitFailure;
  }
}
