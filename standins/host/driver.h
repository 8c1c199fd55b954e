// A thin C++ face over a driver's slots. This is its driver level; database.h, catalog.h, query.h
// and inserter.h are the rest.
//
//   host::Host host;
//   host::Driver driver(host, "PDXDRV");
//   host::Database db(driver);
//   if (driver.Open() != RC_OK || db.Open({.name = "D:\\DATA"}) != RC_OK) {
//     return Complain(driver.last_error().message);
//   }
//
// Calls answer the slot's return code, and the failure's details are in last_error(). Texts are
// LMBCS. Each object closes what it has open when it is destroyed, so declare them in the order in
// which they are opened. The only exceptions are std::bad_alloc, and std::length_error for a value
// or a list of a length that the interface cannot take, such as a text above 65,534 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "quarrix/driver.h"
#include "standins/host/host.h"
#include "support/kit/host_module.h"

namespace qx::host {

// The arguments of OPEN_DRIVER and OPEN_DATABASE. An empty text is passed as absent.
struct Login {
  std::string name;  // Of the database; for a driver, of its server.
  std::string user;
  std::string password;
  std::string options;  // For a driver, its setup text.
  std::string selector;
  int16_t mode = 0;
};

struct Error {
  int16_t code = RC_OK;  // What the failing call answered.
  std::string message;
  ErrorRecord record = {};  // What GET_LAST_ERROR gave. Its `message` may be stale by now.
};

struct DriverDetails {
  std::string vendor;
  std::string name;
  VersionPair version = {};
  std::vector<std::string> charsets;
  uint16_t lmbcs_group = 0;
};

struct ListItem {
  std::string name;
  std::string description;
  std::string origin;
  uint16_t flags = 0;  // LIST_*
  uint16_t state = 0;
};

// The text for a slot's optional argument.
inline const char* NullIfEmpty(const std::string& text) {
  return text.empty() ? nullptr : text.c_str();
}

// One instance of a driver.
class Driver {
 public:
  // `module_name` is as LoadDriver takes it. Nothing is loaded yet.
  Driver(Host& host, std::string module_name);
  Driver(const Driver&) = delete;
  Driver& operator=(const Driver&) = delete;
  ~Driver() { Close(); }

  // Loads the module, for calls before Open. Gives RC_LOAD_FAILED.
  int16_t Load();

  // Loads the module, agrees on the version and opens the instance. A failure unloads it again.
  int16_t Open(const Login& login = {});

  // Closes the instance and unloads the module. If the driver refuses, both stay as they are.
  int16_t Close();

  bool is_open() const { return is_open_; }

  int16_t GetDetails(DriverDetails& details);

  // The whole list, or what `filter` names. After a failure, `items` has those that came before it.
  int16_t ListDatabases(std::vector<ListItem>& items, const std::string& filter = "");
  int16_t ListSecond(std::vector<ListItem>& items, const std::string& filter = "");

  // The last call that answered anything but RC_OK or RC_END_OF_DATA, on the driver or on any of
  // its databases. GET_LAST_ERROR was called for it at once, and only once.
  const Error& last_error() const { return last_error_; }

  // Whether GET_LAST_ERROR is given the database after a failure on it. DBCORE needs that and no
  // other driver can take it, so it is on for the module of that name.
  void set_errors_on_database(bool on) { errors_on_database_ = on; }

  // Calls any slot, and notes its failure: Call(&DriverOpTable::END_LIST, list). The module must be
  // loaded.
  template <typename... Params>
  int16_t Call(int16_t (*DriverOpTable::*slot)(DriverObject*, Params...),
               std::type_identity_t<Params>... args) {
    if (!module_) return Refuse(RC_NOT_CONNECTED, "the driver is not loaded");
    return Note((object_.ops->*slot)(&object_, args...));
  }

  // Runs `finish` whatever `code` is. The first failure of the two is the result, and stays the
  // last error.
  template <typename Finish>
  int16_t Finally(int16_t code, Finish finish) {
    if (code == RC_OK) return finish();
    Error first = last_error_;
    finish();
    last_error_ = std::move(first);
    return code;
  }

  Host& host() { return host_; }
  DriverObject& object() { return object_; }

 private:
  friend class Database;

  using BeginList = decltype(&DriverOpTable::BEGIN_DATABASE_LIST);

  // Passes a slot's result on, after fetching the error if it is one. `db` is where it happened.
  int16_t Note(int16_t code, DatabaseObject* db = nullptr) {
    if (code != RC_OK && code != RC_END_OF_DATA) FetchError(code, db);
    return code;
  }

  void FetchError(int16_t code, DatabaseObject* db);

  // Fails without asking the driver why.
  int16_t Refuse(int16_t code, std::string message);

  int16_t OpenInstance(const Login& login);
  int16_t List(BeginList begin, std::vector<ListItem>& items, const std::string& filter);

  Host& host_;
  std::string module_name_;
  HostModule module_;
  DriverObject object_ = {};
  bool is_open_ = false;
  bool errors_on_database_;
  Error last_error_;
};

// For the code that ended a walk over a list: its end is no failure.
constexpr int16_t EndIsOk(int16_t code) { return code == RC_END_OF_DATA ? RC_OK : code; }

}  // namespace qx::host
