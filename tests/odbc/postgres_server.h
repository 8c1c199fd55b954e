// A PostgreSQL cluster of the test's own, which listens on a Unix socket only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/process.h"
#include "tests/odbc/server_process.h"

namespace qx::test {

// A failure throws, which fails the test.
class PostgresServer {
 public:
  static constexpr char kUser[] = "tester";
  static constexpr char kPassword[] = "open sesame";

  // Returns when the server takes connections.
  PostgresServer();
  PostgresServer(const PostgresServer&) = delete;
  PostgresServer& operator=(const PostgresServer&) = delete;

  const std::filesystem::path& socket_directory() const { return process_.directory(); }

  // Runs a statement on a connection of its own.
  void Administer(const std::string& sql) const;

 private:
  void Start();
  ProgramOutcome RunSql(const std::string& sql) const;

  // Replaces a child by one of the server's programs.
  void BecomeProgram(std::vector<std::string> command) const;

  std::filesystem::path programs_;
  ServerProcess process_;
};

}  // namespace qx::test
