// EEDMCTL's statuses, and the requester's failures as DBCORE gets them.

#pragma once

#include <cstdint>

#include "quarrix/controller.h"
#include "standins/requester/requester.h"

namespace qx::eedm {

inline constexpr int16_t kStatusUnknownDatabase = 16;
inline constexpr int16_t kStatusLogIn = 17;
inline constexpr int16_t kStatusNodeLogIn = 18;
inline constexpr int16_t kStatusCannotConvert = 50;
inline constexpr int16_t kStatusDoesNotFit = 55;
inline constexpr int16_t kStatusFailed = 67;
inline constexpr int16_t kStatusNoColumn = 85;

// Records a failure of the controller's own by its message key, and returns `status`.
int16_t EedmSetError(CtlRequest& object, int16_t status, const char* key);

// Gives the status for the SQLCODE. Any but 0 and "no row" is recorded with the requester's text.
int16_t EedmSetSqlError(CtlRequest& object, const Sqlca& sqlca, int32_t detail = 0);

}  // namespace qx::eedm
