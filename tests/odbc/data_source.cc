#include "tests/odbc/data_source.h"

#include <odbcinst.h>

#include "tests/common/settings.h"

namespace qx::test {
namespace {

struct Home {
  Home() {
    directory.Write("odbc.ini", "");
    directory.Write("odbcinst.ini", std::string("[") + kSqliteDriver +
                                        "]\nDriver=libsqlite3odbc.so\n[" + kPostgresDriver +
                                        "]\nDriver=psqlodbca.so\n[" + kMariaDbDriver +
                                        "]\nDriver=libmaodbc.so\n");
  }

  ScratchDirectory directory;
  ScopedVariable system_files{"ODBCSYSINI", directory.native().string()};
  ScopedVariable user_file{"ODBCINI", directory.native("odbc.ini").string()};
};

}  // namespace

const ScratchDirectory& OdbcHome() {
  static const Home home;
  return home.directory;
}

void WriteOdbcIni(const std::string& section, const char* key, const char* value) {
  OdbcHome();
  SQLWritePrivateProfileString(section.c_str(), key, value, "odbc.ini");
}

ScopedDataSource::ScopedDataSource(const std::string& driver, const Settings& settings,
                                   const std::string& stem) {
  static int count = 0;
  name_ = stem + std::to_string(++count);
  WriteOdbcIni(name_, "Driver", driver.c_str());
  for (const auto& [key, value] : settings) WriteOdbcIni(name_, key.c_str(), value.c_str());
}

ScopedDataSource SqliteSourceIn(const ScratchDirectory& directory) {
  return ScopedDataSource(
      kSqliteDriver, {{"Database", directory.native("data.db").string()}, {"SyncPragma", "OFF"}});
}

}  // namespace qx::test
