/*
 * Tells a driver's kind from its file name and reads the INI file that bears the same name. The
 * path is settled once in the constructor, and the methods then look up their keys in that
 * profile. ChooseDbaseLocking stands apart and works on QEX.INI.
 */
#include "odbc/driver_settings.h"

#include <sstream>
#include <utility>

#include "platform/ascii.h"
#include "platform/file_system.h"
#include "platform/path.h"

namespace qx::odbc {
namespace {

std::string SettingsPath(std::string_view driver_file) {
  // The name is cut at its first point, so "qodbf.dll" and "qodbf.x.dll" both give "qodbf.INI".
  std::string name = std::string(driver_file.substr(0, driver_file.find('.'))) + ".INI";
  const platform::Result<std::string> windows = platform::WindowsDirectory();
  if (windows.ok() && platform::FileExists(platform::JoinPath(*windows, name))) return name;
  return platform::JoinPath(platform::ProgramDirectory().value_or(""), name);
}

}  // namespace

std::string_view DriverFileOf(std::string_view path) {
  const size_t separator = path.find_last_of("\\/");
  // "C:\ODBC\qodbf.dll" gives "qodbf.dll", while "/qodbf.dll" stays whole.
  return separator == std::string_view::npos || separator == 0 ? path : path.substr(separator + 1);
}

DriverKind KindOfDriver(std::string_view driver_file) {
  if (EqualsIgnoringCase(driver_file, "qodbf.dll")) return DriverKind::kDbase;
  if (EqualsIgnoringCase(driver_file, "sqlsrvr.dll")) return DriverKind::kSqlServer;
  return DriverKind::kOther;
}

DriverSettings::DriverSettings(std::string_view driver_file)
    : profile_(SettingsPath(driver_file)) {}

std::optional<DriverSettings> DriverSettings::IfSwitchedOn(std::string_view driver_file) {
  DriverSettings settings(driver_file);
  // Any text under "Quarrix" switches the driver on, even "0"; only an empty answer does not.
  if (settings.profile_.Get("config", "Quarrix").empty()) return std::nullopt;
  return settings;
}

bool DriverSettings::TablesAreFiles() const {
  return EqualsIgnoringCase(profile_.Get("config", "table"), "file");
}

std::vector<DriverSettings::Entry> DriverSettings::Entries(std::string_view section) const {
  std::vector<Entry> entries;
  for (const std::string& key : profile_.Keys(section)) {
    entries.push_back({key, profile_.Get(section, key)});
  }
  return entries;
}

std::vector<DriverSettings::Entry> DriverSettings::ListedEntries(std::string_view section,
                                                                 std::string_view list_key) const {
  std::vector<Entry> entries;
  std::istringstream list(profile_.Get(section, list_key));
  for (std::string name; std::getline(list, name, ',');) {
    std::string value = profile_.Get(section, Trim(name));
    // A listed key without a value is left out, so the result may be shorter than the list.
    if (!value.empty()) entries.push_back({name, std::move(value)});
  }
  return entries;
}

void ChooseDbaseLocking() {
  const platform::Profile profile("QEX.INI");
  if (!profile.Get("qodbf", "locking").empty()) return;
  // A setting that cannot be written is passed over, and the caller is not told.
  profile.Set("qodbf", "locking", "file").IgnoreError();
}

}  // namespace qx::odbc
