// The one direction in which the controllers fetch.

#pragma once

#include "quarrix/controller.h"
#include "quarrix/driver.h"

namespace qx::ctl {

// Whether a CTL_FETCH asks for the row that comes next anyway.
inline bool CtlFetchesForward(const CtlRequest& cursor, bool has_fetched) {
  const int16_t direction = cursor.cursor.fetch_direction;
  if (direction == DIRECTION_FIRST) return !has_fetched;
  return direction < DIRECTION_PRIOR || direction > DIRECTION_ABSOLUTE;
}

}  // namespace qx::ctl
