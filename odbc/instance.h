// A driver instance, and the slots that open, describe and close it.
#pragma once

#include <cstdint>
#include <string_view>

#include "odbc/api.h"
#include "odbc/driver_settings.h"
#include "odbc/last_error.h"
#include "quarrix/driver.h"
#include "support/kit/host_memory.h"

namespace qx::odbc {

inline constexpr VersionPair kDriverVersion = {1, 0};

struct OdbDriverInstance {
  OdbDriverInstance(const HostServices& services, std::string_view open_string);

  // The ODBC driver that the open string binds the instance to; empty when it names none.
  std::string_view driver_path() const { return HostMemory(host).Text(bound_driver.ref()); }
  std::string_view driver_file() const { return DriverFileOf(driver_path()); }
  DriverKind driver_kind() const { return KindOfDriver(driver_file()); }
  bool is_bound() const { return !driver_path().empty(); }

  // The most bytes of one column that the host takes.
  size_t width_limit() const;

  // For a call that was made on the environment.
  int16_t Map(SQLRETURN result) {
    return error.OdbMapOdbcResult(result,
                                  {.environment = environment, .driver_file = driver_file()});
  }

  const HostServices& host;
  const int16_t host_product;
  int open_lists = 0;
  int open_databases = 0;
  SQLHENV environment = SQL_NULL_HENV;  // Shared by all instances.
  LastError error;
  HostBlock bound_driver;

  // What GET_DRIVER_INFO hands out.
  HostBlock vendor;
  HostBlock name;
  HostArray<VersionPair> version;
  HostBlock charset;
  HostBlock charset_list;
};

// Null unless the driver is open.
inline OdbDriverInstance* InstanceOf(const DriverObject& driver) {
  return HostMemory(*driver.host).Lock<OdbDriverInstance>(driver.block);
}

int16_t OdbOpenDriver(DriverObject& driver, const char* selector, const char* server,
                      const char* user, const char* password, int16_t mode,
                      const char* open_string);
int16_t OdbCloseDriver(DriverObject& driver);
int16_t OdbGetDriverInfo(OdbDriverInstance& instance, DriverInfo* info);
int16_t OdbGetLastError(OdbDriverInstance& instance, DatabaseObject* roll_back,
                        ErrorRecord* record);

}  // namespace qx::odbc
