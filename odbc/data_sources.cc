/*
 * Reads and writes a data source's settings in odbc.ini through the installer library. The object
 * keeps nothing but the name, so each question asks the library again. RegisterDirectory lists the
 * name with the mark "Quarrix" and gives it a section with its driver; UnregisterDirectory removes
 * both, and only where it finds that mark.
 */
#include "odbc/data_sources.h"

#include <odbcinst.h>

#include <algorithm>
#include <array>

#include "odbc/driver_settings.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "quarrix/records.h"

namespace qx::odbc {
namespace {

constexpr char kSourcesFile[] = "odbc.ini";
constexpr char kDriversFile[] = "odbcinst.ini";
constexpr char kSourceList[] = "ODBC Data Sources";
// The description by which the driver knows the sources that it registered itself.
constexpr char kOwnMark[] = "Quarrix";
constexpr size_t kValueSize = 1024;

std::string Read(const std::string& section, const std::string& key,
                 const char* file = kSourcesFile) {
  if (section.empty() || key.empty()) return "";
  // The array starts as zeros, so the result is an empty string if the library writes nothing.
  // There is room for 1023 characters and the null.
  std::array<char, kValueSize> value = {};
  SQLGetPrivateProfileString(section.c_str(), key.c_str(), "", value.data(), value.size(), file);
  return value.data();
}

// A null value deletes the key, and a null key the section.
void Write(const char* section, const char* key, const char* value) {
  SQLWritePrivateProfileString(section, key, value, kSourcesFile);
}

bool Holds(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// The name becomes both a key and a section heading, where brackets, an equals sign or a line
// break would be read as syntax.
bool BreaksProfile(char c) {
  return static_cast<uint8_t>(c) < ' ' || c == '\x7F' || c == '[' || c == ']' || c == '=';
}

// A bare name is the manager's to look for.
std::string NativeDriverPath(std::string_view path) {
  if (platform::DirectoryPart(path).empty()) return std::string(path);
  return platform::NativePathOf(path).value_or(std::string(path));
}

}  // namespace

bool DataSource::IsRegistered() const {
  return !Read(kSourceList, name_).empty() || !Read(name_, "driver").empty();
}

std::string DataSource::DriverFile() const {
  const std::string driver = Read(name_, "driver");
  // The "driver" setting may name a section of odbcinst.ini, whose Driver64 is preferred to its
  // Driver. If neither is set, the setting itself is taken as the library's path.
  for (const char* key : {"Driver64", "Driver"}) {
    const std::string library = Read(driver, key, kDriversFile);
    if (!library.empty()) return std::string(DriverFileOf(library));
  }
  return std::string(DriverFileOf(driver));
}

std::string DataSource::DatabaseName() const {
  const std::string database = Read(name_, "database");
  return database.empty() ? name_ : database;
}

uint16_t DataSource::AccessFlags() const {
  const std::string access = Read(name_, "dbaccess");
  uint16_t flags = 0;
  if (Holds(access, "UID") || Holds(access, "uid")) flags |= LIST_NEEDS_USER;
  if (Holds(access, "PWD") || Holds(access, "pwd")) flags |= LIST_NEEDS_PASSWORD;
  return flags;
}

bool DataSource::RegisterDirectory(std::string_view driver_path) const {
  // Both checks come before the first write, so a refused name leaves odbc.ini untouched.
  if (std::ranges::any_of(name_, BreaksProfile) || !platform::DirectoryExists(name_)) return false;
  Write(kSourceList, name_.c_str(), kOwnMark);
  Write(name_.c_str(), "driver", NativeDriverPath(driver_path).c_str());
  return true;
}

void DataSource::UnregisterDirectory() const {
  if (Read(kSourceList, name_) != kOwnMark) return;
  Write(kSourceList, name_.c_str(), nullptr);
  Write(name_.c_str(), nullptr, nullptr);
}

}  // namespace qx::odbc
