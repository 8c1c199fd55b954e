// Dates and times, which are stored as the texts that statements give.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "support/numbers/calendar.h"

namespace qx::esql {

// The fields of a DATETIME or INTERVAL qualifier. FRACTION(n) is kSecond + n.
enum Field : int { kYear = 0, kMonth = 2, kDay = 4, kHour = 6, kMinute = 8, kSecond = 10 };
inline constexpr int kFractionDigits = 5;

struct Moment {
  // Orders moments.
  int64_t Ticks() const;

  // The fields from `first` to `last` of "yyyy-mm-dd hh:mm:ss.fffff".
  std::string Text(int first, int last) const;

  CivilDate date = {1899, 12, 30};
  ClockTime time;
  int fraction = 0;  // In kFractionDigits digits.
};

// Reads "mm/dd/yyyy", "hh:mm[:ss[.fffff]]", or "yyyy-mm-dd" with or without such a time. A point
// may have no digits behind it.
std::optional<Moment> ReadMoment(std::string_view text);

}  // namespace qx::esql
