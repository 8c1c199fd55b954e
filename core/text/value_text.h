// DBCORE's own conversions of numbers, dates and times.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "controllers/util/digit_text.h"
#include "controllers/util/number_text.h"

namespace qx::core {

// A number of nothing but digits, up to 65,525. An empty text is 0.
std::optional<uint16_t> CoreParseDecimal(std::string_view digits);

// Reads the day of eight date digits. It keeps the last one, since the rows of a query often share
// their day and the calendar is the dear part of a date-time.
class CoreDayReader {
 public:
  DayNumber Read(std::string_view date);

 private:
  std::array<char, kDateDigits> digits_ = {};
  DayNumber day_ = 0;
  bool has_day_ = false;
};

// The day number plus the fraction of the day, truncated. Hours from 24 wrap round the day, and an
// impossible date counts as the day kNullDay. Gives nothing for a bad digit count.
std::optional<double> CoreDigitsToDateTime(ctl::DigitText text, CoreDayReader& days);
std::optional<double> CoreDigitsToDateTime(ctl::DigitText text);

// Reads date-time digits as CoreDigitsToDateTime does. It keeps the last text and its value too,
// since many rows in a row may hold the same date-time, as a column of dates does.
class CoreMomentReader {
 public:
  // Inline, for a fetch reads every date-time of every row, and most are the last one again.
  std::optional<double> Read(ctl::DigitText text) {
    if (has_moment_ && text.count == last_.count && IsSameText(text.digits)) return moment_;
    return ReadAnew(text);
  }

 private:
  std::optional<double> ReadAnew(ctl::DigitText text);
  // Whether `digits` begin with those of the last text, which the count allows to be read: a word
  // at a time, the last word reaching back over the one before it.
  bool IsSameText(const char* digits) const {
    const size_t length = last_.view().size();
    if (length < sizeof(uint64_t)) {
      return length == 0 || std::memcmp(digits, last_.digits.data(), length) == 0;
    }
    const auto word = [](const char* bytes, size_t at) {
      uint64_t value = 0;
      std::memcpy(&value, bytes + at, sizeof(value));
      return value;
    };
    const char* last = last_.digits.data();
    uint64_t difference =
        word(digits, length - sizeof(uint64_t)) ^ word(last, length - sizeof(uint64_t));
    for (size_t at = 0; at + sizeof(uint64_t) < length; at += sizeof(uint64_t)) {
      difference |= word(digits, at) ^ word(last, at);
    }
    return difference == 0;
  }

  CoreDayReader days_;
  ctl::Digits last_;
  std::optional<double> moment_;
  bool has_moment_ = false;
};

struct DayAndUnits {
  DayNumber day = 0;
  uint32_t units = 0;  // Of the last time digit.
};

// A count that cuts the date gives kInvalid, and units beyond 32 bits kOutOfRange.
Converted<DayAndUnits> CoreDigitsToDaySeconds(ctl::DigitText text);

struct DoubleFormat {
  enum class Form {
    kExponent,  // " 1.50E+020": a blank for no sign, all the digits, three in the exponent.
    kGeneral,   // "4321.5", "1E6" or "1E-4", without needless zeros.
  };

  size_t width = 0;  // The most characters that the text may have.
  int digits = 1;    // The significant ones, 1 to 16.
  Form form = Form::kGeneral;
  bool right_justified = false;
  bool shows_plus = false;
  ctl::NumberCharacters characters;
};

// A NaN gives kNull and only the padding, an infinity kOutOfRange and the text of 1E999, and a text
// too wide kInvalid and the whole width of '*'.
Converted<std::string> CoreFormatDouble(double value, const DoubleFormat& format);

// Gives nothing for a value out of range, or a month without a name.
std::optional<std::string> CoreFormatDateByPicture(double value, std::string_view picture,
                                                   std::string_view month_names = {});

// Dates of components are DOS dates: the year from 1980, the month and the day in 7, 4 and 5 bits.
using DosDate = uint16_t;

inline constexpr int kFirstDosYear = 1980;
inline constexpr int kDosYearUnit = 1 << 9;   // The year's field lies above the month's 4 bits
inline constexpr int kDosMonthUnit = 1 << 5;  // and the day's 5.

constexpr DosDate MakeDosDate(int year, int month, int day) {
  return static_cast<DosDate>((year - kFirstDosYear) * kDosYearUnit + month * kDosMonthUnit + day);
}

// The number YYYYMMDD.
constexpr int32_t DateNumber(DosDate date) {
  constexpr int kMonthsInField = kDosYearUnit / kDosMonthUnit;
  return (kFirstDosYear + date / kDosYearUnit) * 10000 +
         date / kDosMonthUnit % kMonthsInField * 100 + date % kDosMonthUnit;
}

// The date that DBCORE gives as its own. It works with no older controller.
inline constexpr DosDate kCoreDate = MakeDosDate(1990, 7, 29);

}  // namespace qx::core
