// What ODBCDRV knows of an ODBC driver by its file name: its kind, and its settings file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"

namespace qx::odbc {

enum class DriverKind : uint8_t { kOther, kDbase, kSqlServer };

// What follows the last separator of a DOS or native path. One in the first place does not count.
std::string_view DriverFileOf(std::string_view path);

DriverKind KindOfDriver(std::string_view driver_file);

// The file NAME.INI for the driver NAME.EXT. It lies in the Windows directory or, failing that,
// among those that come with the programs.
class DriverSettings {
 public:
  explicit DriverSettings(std::string_view driver_file);

  // The settings of a driver whose file is marked as meant for ODBCDRV.
  static std::optional<DriverSettings> IfSwitchedOn(std::string_view driver_file);

  // Whether a database is a directory, whose files are its tables.
  bool TablesAreFiles() const;

  // A DOS path, or empty for no trace.
  std::string TraceFile() const { return profile_.Get("config", "trace"); }

  struct Entry {
    std::string name;
    std::string value;
  };

  // Every key of a section.
  std::vector<Entry> Entries(std::string_view section) const;

  // The keys that the comma-separated list under `list_key` names, if they have a value.
  std::vector<Entry> ListedEntries(std::string_view section, std::string_view list_key) const;

 private:
  platform::Profile profile_;
};

// Has the dBASE driver lock through its files, unless its own settings say how to lock.
void ChooseDbaseLocking();

}  // namespace qx::odbc
