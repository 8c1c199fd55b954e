// Dates and times as digit texts: YYYYMMDD, then hhmmss, then decimals of a second.
//
// A date-time double is a DayNumber plus the fraction of that day, so -1.5 is noon of day -2.
// Digit texts have no NUL; their length says how much of the time they hold, and what they leave
// out counts as zero. Characters are read by their low four bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "support/numbers/calendar.h"
#include "support/numbers/result.h"

namespace qx {

inline constexpr size_t kDateDigits = 8;        // YYYYMMDD
inline constexpr size_t kTimeDigits = 6;        // hhmmss
inline constexpr size_t kTimeStampDigits = 16;  // YYYYMMDDhhmmsscc

// Where each field lies in the date digits, and in the time digits.
struct DigitField {
  size_t offset;
  size_t size;
};
inline constexpr DigitField kYearField = {0, 4};
inline constexpr DigitField kMonthField = {4, 2};
inline constexpr DigitField kDayField = {6, 2};
inline constexpr DigitField kHourField = {0, 2};
inline constexpr DigitField kMinuteField = {2, 2};
inline constexpr DigitField kSecondField = {4, 2};

constexpr std::string_view FieldOf(std::string_view digits, DigitField field) {
  return digits.substr(field.offset, field.size);
}
constexpr std::span<char> FieldOf(std::span<char> digits, DigitField field) {
  return digits.subspan(field.offset, field.size);
}

// No date-time double of this magnitude or more is taken apart.
inline constexpr double kBeyondDateTimes = 0x1p22;

// The fields as they stand, unchecked. `digits` must hold kDateDigits or kTimeDigits at least.
CivilDate ReadDateDigits(std::string_view digits);
ClockTime ReadTimeDigits(std::string_view digits);

void WriteDateDigits(const CivilDate& date, std::span<char, kDateDigits> digits);
void WriteTimeDigits(const ClockTime& time, std::span<char, kTimeDigits> digits);
void WriteTimeStamp(const CivilDate& date, const ClockTime& time, int hundredths,
                    std::span<char, kTimeStampDigits> digits);

enum class DigitLayout { kDateAndTime, kTimeOnly };

struct DaySeconds {
  DayNumber day = 0;
  int32_t seconds = 0;
};

// Reads the first eight digits. A day field of 00 gives day 0 whatever the rest says; an
// impossible date or a shorter text gives kNullDay with kInvalid.
Converted<DayNumber> NumDigitsToDayNumber(std::string_view digits);

// The null day is written as zeros with kDone; any other day outside the years 0 to 9999 as zeros
// with kOutOfRange.
NumResult NumDayNumberToDigits(DayNumber day, std::span<char, kDateDigits> digits);

// Reads a date, unless the text is empty, and up to 15 time digits; 24 hours or more wrap around.
// Another length or an impossible date gives kNullDouble with kInvalid.
Converted<double> NumDigitsToDateTime(std::string_view digits, DigitLayout layout);

// Reads up to 32 digits, of which the decimals are ignored. The time fields are not checked, and
// an impossible date shows only as kNullDay. A text too long or cut inside the date is kInvalid.
Converted<DaySeconds> NumDigitsToDaySeconds(std::string_view digits, DigitLayout layout);

// Fills `digits` with the date and up to 15 time digits (else kInvalid), rounded to the second or
// to the last decimal. A NaN or a date outside the years 0 to 9999 is kOutOfRange.
NumResult NumDateTimeToDigits(double value, std::span<char> digits, DigitLayout layout);

// Fills up to 32 `digits`; the decimals are zeros, as is a null day. The seconds are unsigned and
// the hours written modulo 100, so null seconds show as 231408. A size that cuts the date is
// kInvalid, a day out of range kOutOfRange.
NumResult NumDaySecondsToDigits(DaySeconds value, std::span<char> digits, DigitLayout layout);

}  // namespace qx
