// Dates and times in the forms of ISO 8601.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/numbers/calendar.h"

namespace qx::qxhost {

inline constexpr int32_t kMillisecondsPerSecond = 1000;
inline constexpr int32_t kMillisecondsPerDay = kSecondsPerDay * kMillisecondsPerSecond;

struct Moment {
  DayNumber day = 0;
  int32_t milliseconds = 0;
};

// hh:mm, hh:mm:ss, or that with a point and up to three decimals.
std::optional<Moment> ParseTime(std::string_view text);

// YYYY-MM-DD, perhaps with a T or a blank and a time.
std::optional<Moment> ParseDate(std::string_view text);

// From a day number with the fraction of that day. Throws std::runtime_error outside the years 0
// to 9999.
Moment MomentOf(double days);

std::string FormatDate(Moment moment);

// With decimals only if they are not zero.
std::string FormatTime(Moment moment);

}  // namespace qx::qxhost
