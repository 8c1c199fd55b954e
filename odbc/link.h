// One connection handle of the driver manager, and the way its failures reach the driver instance.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "odbc/api.h"
#include "odbc/data_sources.h"
#include "odbc/instance.h"

namespace qx::odbc {

class Link {
 public:
  // Throws Failure if the manager gives no handle.
  explicit Link(DriverObject& driver);
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // Closes what is still open, and records nothing.
  ~Link();

  OdbDriverInstance& instance() const { return *InstanceOf(driver_); }
  SQLHDBC handle() const { return handle_; }

  // The file name of the ODBC driver at the other end. At first it is the instance's.
  std::string_view driver_file() const;
  void SetDriverFile(std::string_view file);

  // The return code for a call on the connection or on one of its statements.
  int16_t Map(SQLRETURN result, SQLHSTMT statement = SQL_NULL_HSTMT) const {
    return result == SQL_SUCCESS ? RC_OK : MapOther(result, statement);
  }

  // Records a failure that the driver found itself, and returns its code.
  int16_t Record(int16_t code) const { return instance().error.OdbSetError(code); }

  // Has the manager log its calls to the file at a DOS path. An empty or bad path does nothing.
  void TraceTo(std::string_view path);

  // The user and the password are ANSI, or null.
  int16_t Connect(const DataSource& source, const char* user, const char* password);

  // `how` is SQL_COMMIT or SQL_ROLLBACK.
  int16_t EndTransaction(SQLUSMALLINT how);

  // A text that SQLGetInfo gives, cut at 39 characters. Gives the return code.
  int16_t InfoText(SQLUSMALLINT question, std::string& text) const;

  // Whether the ODBC driver commits each statement by itself.
  bool AutoCommits() const;

  // Throws Failure, after which it may be tried again.
  void Close();

 private:
  int16_t MapOther(SQLRETURN result, SQLHSTMT statement) const;

  DriverObject& driver_;
  HostBlock driver_file_;
  SQLHDBC handle_ = SQL_NULL_HDBC;
  bool is_connected_ = false;
};

}  // namespace qx::odbc
