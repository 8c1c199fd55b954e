// A MariaDB server of the test's own, with its data in a scratch directory, which listens on a Unix
// socket only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/common/process.h"
#include "tests/odbc/data_source.h"
#include "tests/odbc/server_process.h"

namespace qx::test {

// A failure throws, which fails the test.
class MariaDbServer {
 public:
  static constexpr char kUser[] = "tester";
  static constexpr char kPassword[] = "open sesame";

  // Returns when the server takes connections.
  MariaDbServer();
  MariaDbServer(const MariaDbServer&) = delete;
  MariaDbServer& operator=(const MariaDbServer&) = delete;

  std::filesystem::path socket() const { return directory() / "socket"; }

  // Runs statements as the server's own administrator.
  void Administer(const std::string& sql) const;

 private:
  void Start();
  const std::filesystem::path& directory() const { return process_.directory(); }
  ProgramOutcome RunSql(const std::string& sql) const;
  // The options that every program of the server takes first.
  std::vector<std::string> CommandOf(const std::string& program) const;

  ServerProcess process_;
};

// A new database on the server, and a data source for it whose connection speaks `charset`; with
// none, the driver's default, UTF-8.
struct MariaDbDatabase {
  explicit MariaDbDatabase(const MariaDbServer& server, const char* charset = "latin1");

  ScopedDataSource source;
};

}  // namespace qx::test
