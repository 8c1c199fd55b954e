// The table engine's date and time texts. Unlike those of date_digits.h they have fixed widths,
// check their time fields, end at the hundredth of a second, and are blank when there is no value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "support/numbers/calendar.h"
#include "support/numbers/date_digits.h"
#include "support/numbers/result.h"

namespace qx {

inline constexpr size_t kPxTimeDigits = 8;  // hhmmsscc

// The readers take as many characters as their layout has. A shorter text or an impossible date
// or time gives kNullDouble, or kNullLong, with kInvalid.
Converted<double> PxDigitsToDate(std::string_view digits);        // YYYYMMDD
Converted<double> PdxParseDateTimeText(std::string_view digits);  // YYYYMMDDhhmmsscc
Converted<double> PxDigitsToTime(std::string_view digits);        // hhmmsscc
Converted<int32_t> PxDigitsToSeconds(std::string_view digits);    // hhmmss

// The writers fill `text` with blanks for a null value (kNull), and for a date outside the years
// 0 to 9999 or seconds outside one day (kOutOfRange).
NumResult PxDateTimeToText(double value, std::span<char, kTimeStampDigits> text);
NumResult PxDateToText(DayNumber day, std::span<char, kDateDigits> text);
NumResult PxSecondsToText(int32_t seconds, std::span<char, kPxTimeDigits> text);

}  // namespace qx
