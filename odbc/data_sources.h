// What odbc.ini says of a data source. The file is reached through the manager's installer library,
// so the two always see the same one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace qx::odbc {

class DataSource {
 public:
  // The name is ANSI.
  explicit DataSource(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }

  bool IsRegistered() const;

  // The file name of its ODBC driver, or empty.
  std::string DriverFile() const;

  // Its "database" setting, or else its name.
  std::string DatabaseName() const;

  // What a login needs: LIST_*.
  uint16_t AccessFlags() const;

  // Makes the directory of this name a source of the driver at a DOS path. False if there is no
  // such directory, or odbc.ini cannot hold its name.
  [[nodiscard]] bool RegisterDirectory(std::string_view driver_path) const;

  // Removes the source if RegisterDirectory made it.
  void UnregisterDirectory() const;

 private:
  std::string name_;
};

}  // namespace qx::odbc
