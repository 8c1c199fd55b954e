// From a controller's statuses to the host's return codes, and DBCORE's own failures.
#pragma once

#include <cstdint>

#include "core/text/error_names.h"
#include "quarrix/controller.h"
#include "quarrix/return_codes.h"

namespace qx::core {

// The return codes that have a meaning of their own in DBCORE.
inline constexpr int16_t kRcBadCatalog = 9;
inline constexpr int16_t kRcUnpositioned = 15;
inline constexpr int16_t kRcBadCatalogData = 22;
inline constexpr int16_t kRcRefused = 34;
inline constexpr int16_t kRcCursorClosed = 54;
inline constexpr int16_t kRcCannotDeclare = 55;
inline constexpr int16_t kRcCursorOpen = 57;
inline constexpr int16_t kRcNoRowChanged = 60;
inline constexpr int16_t kRcCharset = 95;
inline constexpr int16_t kRcSetupFailed = 97;

// A few statuses mean something else when they come from a certain `pattern`.
int16_t CoreMapStatus(int16_t status, int pattern = 0);

// The same for an operation whose work is missing after any status but 0. One status is only a
// warning, and would otherwise read as success.
int16_t MapStrictly(int16_t status, int pattern = 0);

// Records a failure of DBCORE's own and returns `code`. Success and the end of data are none.
int16_t CoreSetError(CtlErrorRecord& error, int16_t code, ErrorName name);

// The return code of what a record holds.
int16_t CodeOf(const CtlErrorRecord& error);

}  // namespace qx::core
