// A loaded driver with its database, for the length of one command. Every failure is a
// std::runtime_error whose text is meant for the user, and whatever is open is closed on the way
// out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "standins/host/database.h"
#include "standins/host/qxhost/value_text.h"

namespace qx::qxhost {

// As given on the command line, in UTF-8.
struct Settings {
  std::string driver = "PDXDRV";
  std::string database;
  std::string user;
  std::string password;
  std::string setup;
  std::string option;

  // Whether `driver` names this module, with or without a directory and an extension.
  bool IsDriver(std::string_view module) const;
  bool IsParadox() const { return IsDriver("PDXDRV"); }
  bool IsOdbc() const { return IsDriver("ODBCDRV"); }
};

class Session {
 public:
  // Opens the driver.
  explicit Session(Settings settings);

  void OpenDatabase();

  // Closes both. A driver may write only now, so a command has not succeeded before this has.
  void Close();

  // Throws the driver's message unless `code` is RC_OK.
  void Check(int16_t code) const;

  // Makes the changes so far permanent, where the driver has transactions.
  void Commit();

  // The standard value type that stands for one of the driver's.
  uint8_t StandardType(uint8_t type);

  std::string ToLmbcs(std::string_view text) const { return ParseText(text, fidelity_); }

  // The name of the database as the driver takes it.
  std::string DatabaseName() const;

  // In UTF-8: a database of the driver's list, and a result column.
  std::string FormatDatabaseName(const std::string& name) const;
  std::string FormatColumnName(const std::string& name) const;

  const Settings& settings() const { return settings_; }
  const Fidelity& fidelity() const { return fidelity_; }
  host::Driver& driver() { return driver_; }
  host::Database& db() { return db_; }

 private:
  // An argument that for PDXDRV names a directory.
  std::string Location(const std::string& argument) const;
  const platform::CharMap* FindCodePage();

  Settings settings_;
  Fidelity fidelity_;
  host::Host host_;
  host::Driver driver_;
  host::Database db_{driver_};
};

// The text of a failure that has a return code.
std::string WithReturnCode(std::string_view message, int16_t code);

}  // namespace qx::qxhost
