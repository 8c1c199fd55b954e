// Pictures, which describe how a database spells its dates and times.
//
//   1 to 7   century, year, month, day, hour, minute, second
//   0        keeps the leading zero of the next field, makes 9 lower case, or picks a month's
//            second name
//   008      decimals of a second, one for each character of the run
//   9        A or P, which puts the hour on a 12-hour clock
//   $        the month's name
//   ?        when reading, any character
//   55       any other doubled digit: that digit itself
//
// All else stands for itself. `month_names` is a list as ListItems reads it: twelve names, and
// optionally twelve second names.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "controllers/util/digit_text.h"

namespace qx::ctl {

// Reads `text` into `count` digits, or gives nothing if it does not fit the picture. Blanks and
// tabs count in neither. A year without a century is in the 1900s, and a month without a day
// begins.
std::optional<Digits> CtlParseDigitString(std::string_view text, int count,
                                          std::string_view picture,
                                          std::string_view month_names = {});

// Gives nothing if the picture asks for a month's name that the list lacks.
std::optional<std::string> CtlFormatDigitString(DigitText digits, std::string_view picture,
                                                std::string_view month_names = {});

// The digit count that covers all the fields of a picture, as far as a digit text can.
int CtlDigitPatternValue(std::string_view picture);

}  // namespace qx::ctl
