// ODBC data sources for tests. They are registered in an odbc.ini of this process's own, which the
// programs that it starts see too; the machine's and the user's are never read.
#pragma once

#include <map>
#include <string>

#include "tests/common/files.h"

namespace qx::test {

// The ODBC drivers that the private odbcinst.ini knows.
inline constexpr char kSqliteDriver[] = "SQLite3";
inline constexpr char kPostgresDriver[] = "PostgreSQL ANSI";
inline constexpr char kMariaDbDriver[] = "MariaDB Unicode";

// The directory with the two files. It comes into force with the first call.
const ScratchDirectory& OdbcHome();

// Writes to odbc.ini. A null value deletes the key, and a null key the section.
void WriteOdbcIni(const std::string& section, const char* key, const char* value);

// Each has a new name, since the driver manager remembers for a while what it has read.
class ScopedDataSource {
 public:
  using Settings = std::map<std::string, std::string>;

  explicit ScopedDataSource(const std::string& driver, const Settings& settings = {},
                            const std::string& stem = "source");
  ScopedDataSource(const ScopedDataSource&) = delete;
  ScopedDataSource& operator=(const ScopedDataSource&) = delete;
  ~ScopedDataSource() { WriteOdbcIni(name_, nullptr, nullptr); }

  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// An empty database in `directory`, which need not survive a power cut.
ScopedDataSource SqliteSourceIn(const ScratchDirectory& directory);

}  // namespace qx::test
