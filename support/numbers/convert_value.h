// Converts a host value in place between the numeric types, or between the date types.
//
// Bytes that the target type does not cover keep what they held. A null value gives the target's
// null with kNull, a value too large is saturated with kOutOfRange, and a pair of types that has no
// conversion gives kInvalid; a numeric source may by then have been widened to a DOUBLE.
#pragma once

#include <cstdint>

#include "quarrix/values.h"
#include "support/numbers/result.h"

namespace qx {

// Both treat numbers alike. Among the date types, BPDATETIME to BPDATE keeps the time of day and
// BPDAYS is the day in which a moment falls. They differ in the rest:
//
//                          NumConvertValue         PxConvertValue
//   BPDATETIME to BPTIME   drops the day           keeps the day
//   to BPSECONDS           rounds to the second    cuts to the second
//   from BPSECONDS         wraps at 24 hours       refuses what is not within a day
NumResult NumConvertValue(uint8_t from, uint8_t to, ValueData& value);
NumResult PxConvertValue(uint8_t from, uint8_t to, ValueData& value);

}  // namespace qx
