// How ODBC's SQL types become value types, and in which C types those are fetched. The maps belong
// to the module: a driver's settings change them for every database until it is unloaded.
#pragma once

#include <cstdint>
#include <optional>

#include "odbc/api.h"
#include "odbc/driver_settings.h"
#include "quarrix/driver.h"

namespace qx::odbc {

// Stands for an SQL type that has no value type.
inline constexpr uint8_t kNoType = 0;

// The narrow text type of a wide one's family; any other type as it is. A wide column is described,
// bound and fetched as its narrow kin, so its values travel in the driver's code page too.
int32_t NarrowSqlType(int32_t sql_type);

uint8_t HostTypeOf(int32_t sql_type);

// Never SQL_C_DEFAULT: that is replaced by what it means for `sql_type`.
std::optional<SQLSMALLINT> FetchTypeOf(uint8_t host_type, SQLSMALLINT sql_type);

// The type that an EXTENDEDn took the place of, or kNoType.
uint8_t SubstituteOf(uint8_t extended_type);

// The standard type in whose form values of `type` travel, or kNoType.
uint8_t StandardFormOf(uint8_t type);

// Applies the section [types].
void ApplyTypeSettings(const DriverSettings& settings);

int16_t OdbMapType(DatabaseObject& db, int16_t type, uint8_t& mapped);

}  // namespace qx::odbc
