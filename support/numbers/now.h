// The platform's local time in the forms of this library.
#pragma once

#include <span>

#include "platform/clock.h"
#include "support/numbers/date_digits.h"

namespace qx {

// YYYYMMDDhhmmsscc
void WriteTimeStamp(const platform::LocalTime& time, std::span<char, kTimeStampDigits> digits);

// The local date and time as a date-time double, to the second.
double NumCurrentDateTime();

}  // namespace qx
