// How a slot ends early. What it has made so far is undone by the owners on the way out.
#pragma once

#include <cstdint>

#include "quarrix/return_codes.h"

namespace qx::odbc {

// Caught at the slot, which answers `code`. Throwing it records nothing for GET_LAST_ERROR.
struct Failure {
  int16_t code;
};

[[noreturn]] inline void Fail(int16_t code) { throw Failure{code}; }

inline void Check(int16_t code) {
  if (code != RC_OK) Fail(code);
}

}  // namespace qx::odbc
