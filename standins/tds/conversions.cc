/*
 * Holds values to the server's column types and computes its addition and its divisor check, as
 * functions that SQLite calls while it runs a statement. A refusal starts as a thrown ServerError,
 * becomes the text of an SQLite error at the edge of the callback, and is read back from that text
 * by ServerErrorIn once the statement has failed. Dates stay in their columns as the text that was
 * written; MomentOf turns such a text into numbers both for the check of a column and for the
 * collations that order it. The functions and collations belong to one connection, so
 * AddServerFunctions must have run on a connection before it uses SQL that names them.
 */
#include "standins/tds/conversions.h"

#include <charconv>
#include <cmath>
#include <compare>
#include <span>
#include <string>

#include "platform/ascii.h"
#include "standins/sqlite/tokens.h"
#include "support/numbers/calendar.h"

namespace qx::tds {
namespace {

constexpr int64_t kTicksPerSecond = 300;
constexpr int64_t kTicksPerDay = kSecondsPerDay * kTicksPerSecond;
constexpr int64_t kMillisecondsPerMinute = 60000;
constexpr int64_t kMinutesPerDay = kSecondsPerDay / kSecondsPerMinute;
// A smalldatetime goes to the next minute from 29.999 seconds on.
constexpr int64_t kRoundsUpToTheMinute = 29999;
// A fourth digit stays in the text, and ReadWritten then refuses the whole because something is
// left over.
constexpr int kLongestFraction = 3;  // Milliseconds.

constexpr CivilDate kFirstSmallDate = {1900, 1, 1};
constexpr CivilDate kFirstDate = {1753, 1, 1};
constexpr CivilDate kLastDate = {9999, 12, 31};
constexpr int64_t kLastSmallDay = UINT16_MAX;  // 2079-06-06

// Money is counted in ten-thousandths, so amounts are rounded to four decimal places before their
// range is tested.
constexpr double kMoneyUnits = 10000;

// How a function of ours tells SQLite's caller which error it was: the number leads the message.
constexpr std::string_view kRaised = "tds:";

int64_t DaysSince1900(const CivilDate& date) {
  return DayNumberOf(date) - DayNumberOf(kFirstSmallDate);
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Takes up to `longest` digits off the front of `text`; nothing without at least `shortest`.
std::optional<int> TakeDigits(std::string_view& text, size_t shortest, size_t longest) {
  size_t count = 0;
  while (count < longest && count < text.size() && IsAsciiDigit(text[count])) ++count;
  // On failure the text is left as it was. The callers ask for at most four digits, so the number
  // below fits an int.
  if (count < shortest) return std::nullopt;
  int number = 0;
  std::from_chars(text.data(), text.data() + count, number);
  text.remove_prefix(count);
  return number;
}

// Removes the character only if it is there, so that a caller may try one separator after another
// on the same text.
bool Take(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

// What a text spells, before any rounding or range check. A day that is not in the calendar is
// kept and marked rather than refused at once, because MomentOf reports it as out of range and not
// as a syntax error.
struct Written {
  CivilDate date = kFirstSmallDate;  // A time alone is of the first day.
  int64_t milliseconds = 0;          // Of the day.
  bool is_in_calendar = true;        // The server calls February 30 out of range.
};

// Wants a four-digit year but takes a month or day of one digit, so "2000-1-5" reads as well as
// "2000-01-05". Whether such a day exists is left to ReadWritten.
std::optional<CivilDate> TakeDate(std::string_view& text) {
  const std::optional<int> year = TakeDigits(text, 4, 4);
  if (!year || !Take(text, '-')) return std::nullopt;
  const std::optional<int> month = TakeDigits(text, 1, 2);
  if (!month || !Take(text, '-')) return std::nullopt;
  const std::optional<int> day = TakeDigits(text, 1, 2);
  if (!day) return std::nullopt;
  return CivilDate{*year, *month, *day};
}

// Gives milliseconds since midnight: "12:30:05.25" is 45005 seconds and 250 milliseconds, so
// 45005250. Seconds may be missing, and a fraction can only follow seconds. A time that
// IsValidTime turns down gives nothing, so it ends as a syntax error, unlike an impossible date.
std::optional<int64_t> TakeTime(std::string_view& text) {
  const std::optional<int> hour = TakeDigits(text, 1, 2);
  if (!hour || !Take(text, ':')) return std::nullopt;
  const std::optional<int> minute = TakeDigits(text, 2, 2);
  if (!minute) return std::nullopt;
  std::optional<int> second = 0;
  int milliseconds = 0;
  if (Take(text, ':')) {
    second = TakeDigits(text, 2, 2);
    if (!second) return std::nullopt;
    if (Take(text, '.')) {
      const size_t before = text.size();
      const std::optional<int> fraction = TakeDigits(text, 1, kLongestFraction);
      if (!fraction) return std::nullopt;
      milliseconds = *fraction;
      // The count of digits matters, not just their value: ".5" and ".05" both read as 5, but the
      // first is scaled twice to 500 and the second once to 50.
      for (size_t digits = before - text.size(); digits < kLongestFraction; ++digits) {
        milliseconds *= 10;
      }
    }
  }
  if (!IsValidTime({*hour, *minute, *second})) return std::nullopt;
  return int64_t{SecondsOf({*hour, *minute, *second})} * 1000 + milliseconds;
}

// "2000-01-31", "2000-01-31 12:30:05.250" (or with a T), or "12:30:05".
std::optional<Written> ReadWritten(std::string_view text) {
  text = Trim(text);
  Written written;
  // A dash in fifth place is what tells a date from a time alone.
  const bool has_date = text.size() > 4 && text[4] == '-';
  if (has_date) {
    const std::optional<CivilDate> date = TakeDate(text);
    if (!date) return std::nullopt;
    written.date = *date;
    written.is_in_calendar = IsValidDate(*date);
    // A date alone means its midnight. Once a separator follows the date, a time must come too.
    if (text.empty()) return written;
    if (!Take(text, ' ') && !Take(text, 'T')) return std::nullopt;
  }
  const std::optional<int64_t> milliseconds = TakeTime(text);
  // Text left after the time, such as a zone or a fourth digit of the fraction, makes the whole
  // unreadable.
  if (!milliseconds || !text.empty()) return std::nullopt;
  written.milliseconds = *milliseconds;
  return written;
}

// Picks the error by the form of the column's type. The default also serves the integer and bit
// columns, and is the one message that quotes the value.
[[noreturn]] void RefuseSyntax(const ColumnType& type, const sqlite::Value& value) {
  const std::string text(sqlite::BytesIn(value).value_or(""));
  switch (type.form) {
    case Form::kMoney:
      throw ServerError{ErrorNumber::kMoneySyntax,
                        "Cannot convert a char value to money. The char value has incorrect "
                        "syntax."};
    case Form::kFloat:
      throw ServerError{ErrorNumber::kFloatSyntax,
                        "Error converting data type varchar to " + std::string(type.name) + "."};
    case Form::kDateTime:
      throw ServerError{ErrorNumber::kDateTimeSyntax,
                        "Syntax error converting datetime from character string."};
    default:
      throw ServerError{ErrorNumber::kNumberSyntax,
                        "Syntax error converting the varchar value " + Quoted(text) +
                            " to a column of data type " + std::string(type.name) + "."};
  }
}

// The fraction is dropped before the comparison, so 255.9 fits a one-byte column. One byte is
// unsigned, 0 to 255; the other lengths are signed, so two bytes hold -32768 to 32767.
void CheckInteger(const ColumnType& type, double number) {
  const double whole = std::trunc(number);
  const double limit = std::ldexp(1, 8 * type.length - 1);
  const bool fits =
      type.length == 1 ? whole >= 0 && whole <= UINT8_MAX : whole >= -limit && whole < limit;
  if (fits) return;
  // The four-byte type has an error of its own that does not show the value; the other lengths
  // name the type and the value.
  if (type.length == sizeof(int32_t)) {
    throw ServerError{ErrorNumber::kConversionOverflow,
                      "Arithmetic overflow error converting expression to data type int."};
  }
  char value[32];
  const auto end = std::to_chars(value, value + sizeof(value), whole, std::chars_format::fixed);
  throw ServerError{ErrorNumber::kOverflow, "Arithmetic overflow error for data type " +
                                                std::string(type.name) +
                                                ", value = " + std::string(value, end.ptr) + "."};
}

// The limit counts ten-thousandths, not whole amounts. With four bytes it is 2147483648 units, so
// 214748.3647 is the largest amount that fits and 214748.3648 is refused.
void CheckMoney(const ColumnType& type, double amount) {
  const double limit = std::ldexp(1, 8 * type.length - 1);
  const double units = std::round(amount * kMoneyUnits);
  if (units >= -limit && units < limit) return;
  throw ServerError{ErrorNumber::kConversionOverflow,
                    "Arithmetic overflow error converting expression to data type " +
                        std::string(type.name) + "."};
}

// SQLite has already made a number of every text in a numeric column that spells one.
void CheckNumber(const ColumnType& type, const sqlite::Value& value) {
  const std::optional<double> number = sqlite::NumberIn(value);
  // The server would read the bytes of a binary value as a number.
  if (std::holds_alternative<sqlite::Blob>(value)) {
    throw ServerError{ErrorNumber::kImplicitConversion,
                      "Implicit conversion from data type varbinary to " + std::string(type.name) +
                          " is not allowed."};
  }
  // A text still here as text spells no number. A bit or a float needs no more than to be a
  // number; integers and money have a range as well.
  if (!number) RefuseSyntax(type, value);
  if (type.form == Form::kInteger) CheckInteger(type, *number);
  if (type.form == Form::kMoney) CheckMoney(type, *number);
}

// Writes the error as "tds:241:Syntax error...", the form that ServerErrorIn takes apart; the two
// must change together. SQLite copies the message, so the local string may go. The callbacks catch
// and come here because an exception must not pass through SQLite's C code.
void Raise(sqlite3_context* call, const ServerError& error) {
  const std::string message =
      std::string(kRaised) + std::to_string(static_cast<int32_t>(error.number)) + ":" + error.text;
  sqlite3_result_error(call, message.c_str(), static_cast<int>(message.size()));
}

sqlite::Value ValueOf(sqlite3_value* value) {
  switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
      return sqlite3_value_int64(value);
    case SQLITE_FLOAT:
      return sqlite3_value_double(value);
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
      // SQLite gives a null pointer for an empty blob, which a std::string must not be built from.
      // The explicit size keeps zero bytes inside the value.
      std::string text(bytes != nullptr ? bytes : "", sqlite3_value_bytes(value));
      if (sqlite3_value_type(value) == SQLITE_TEXT) return text;
      return sqlite::Blob{std::move(text)};
    }
    default:
      return {};
  }
}

// SQLITE_TRANSIENT has SQLite copy the bytes before the call returns, since the value is usually a
// temporary of the caller. An empty blob still has a pointer that is not null, so it does not turn
// into an SQL null.
void ResultOf(sqlite3_context* call, const sqlite::Value& value) {
  if (const auto* integer = std::get_if<int64_t>(&value))
    return sqlite3_result_int64(call, *integer);
  if (const auto* real = std::get_if<double>(&value)) return sqlite3_result_double(call, *real);
  if (const auto* text = std::get_if<std::string>(&value)) {
    return sqlite3_result_text64(call, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  if (const auto* blob = std::get_if<sqlite::Blob>(&value)) {
    return sqlite3_result_blob64(call, blob->bytes.data(), blob->bytes.size(), SQLITE_TRANSIENT);
  }
  sqlite3_result_null(call);
}

// tds_fits(value, type, length): 1, or the server's error.
void Fits(sqlite3_context* call, int /*count*/, sqlite3_value** arguments) {
  const auto* name = reinterpret_cast<const char*>(sqlite3_value_text(arguments[1]));
  // The type arrives as a bare name and is parsed as a single word, so a length declared in
  // brackets is not in it. The third argument brings that length and replaces the one that parsing
  // gave.
  const sqlite::Token word = {sqlite::Token::Kind::kWord, name != nullptr ? name : ""};
  std::optional<ColumnType> type = ParseColumnType(std::span(&word, 1));
  if (!type) return sqlite3_result_error(call, "tds_fits: no such type", -1);
  type->length = sqlite3_value_int(arguments[2]);
  try {
    CheckFits(*type, ValueOf(arguments[0]));
    // There is no result of 0: a value that does not fit raises an error, so the client gets the
    // server's number and text instead of SQLite's failed constraint.
    sqlite3_result_int(call, 1);
  } catch (const ServerError& error) {
    Raise(call, error);
  }
}

// A text as the number that it is added to: an integer for an integer, else a float.
sqlite::Value AsNumberLike(const std::string& text, const sqlite::Value& other) {
  // Blanks around the digits and one leading plus are allowed, so ' +5 ' beside an integer is 5.
  // The error quotes the text as it came, blanks included.
  std::string_view digits = Trim(text);
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (std::holds_alternative<int64_t>(other)) {
    const std::optional<int64_t> integer = TextToNumber<int64_t>(digits);
    if (!integer) {
      throw ServerError{ErrorNumber::kNumberSyntax, "Syntax error converting the varchar value " +
                                                        Quoted(text) +
                                                        " to a column of data type int."};
    }
    return *integer;
  }
  const std::optional<double> real = TextToNumber<double>(digits);
  if (!real) {
    throw ServerError{ErrorNumber::kFloatSyntax, "Error converting data type varchar to float."};
  }
  return *real;
}

// Two integers give an integer as long as the sum fits 64 bits; beyond that the sum is made again
// as a float, so 9223372036854775807 + 1 does not wrap to a negative number. Both values must be
// numbers, or the last line would read an empty optional; Plus and PlusFunction see to that.
sqlite::Value Sum(const sqlite::Value& a, const sqlite::Value& b) {
  const auto* integer_a = std::get_if<int64_t>(&a);
  const auto* integer_b = std::get_if<int64_t>(&b);
  int64_t sum = 0;
  if (integer_a != nullptr && integer_b != nullptr &&
      !__builtin_add_overflow(*integer_a, *integer_b, &sum)) {
    return sum;
  }
  return *sqlite::NumberIn(a) + *sqlite::NumberIn(b);
}

// The server adds numbers and joins texts or binary values; a text added to a number must spell
// one of its type. A number added to a binary value is refused here, though the server would read
// the bytes as a number.
sqlite::Value Plus(const sqlite::Value& a, const sqlite::Value& b) {
  const auto* text_a = std::get_if<std::string>(&a);
  const auto* text_b = std::get_if<std::string>(&b);
  const auto* blob_a = std::get_if<sqlite::Blob>(&a);
  const auto* blob_b = std::get_if<sqlite::Blob>(&b);
  // The order of the tests carries the rules. After the two joins, a binary value can only stand
  // beside a number, and after the refusal, a text can only stand beside a number. So '5' + '1' is
  // '51', '5' + 1 is 6 and '5' + 1.5 is 6.5.
  if (blob_a != nullptr && blob_b != nullptr) return sqlite::Blob{blob_a->bytes + blob_b->bytes};
  // A binary value takes the type of a text beside it.
  if ((text_a != nullptr || blob_a != nullptr) && (text_b != nullptr || blob_b != nullptr)) {
    return std::string(*sqlite::BytesIn(a)).append(*sqlite::BytesIn(b));
  }
  if (blob_a != nullptr || blob_b != nullptr) {
    throw ServerError{ErrorNumber::kIncompatible,
                      "The data types of the operands are incompatible in the add operator."};
  }
  if (text_a != nullptr) return Sum(AsNumberLike(*text_a, b), b);
  if (text_b != nullptr) return Sum(a, AsNumberLike(*text_b, a));
  return Sum(a, b);
}

// tds_plus(a, b)
void PlusFunction(sqlite3_context* call, int /*count*/, sqlite3_value** arguments) {
  const sqlite::Value a = ValueOf(arguments[0]);
  const sqlite::Value b = ValueOf(arguments[1]);
  // Null with anything is null, even beside a text that spells no number. It must be settled
  // before Plus, which has no case for null.
  if (std::holds_alternative<std::monostate>(a) || std::holds_alternative<std::monostate>(b)) {
    return sqlite3_result_null(call);
  }
  try {
    ResultOf(call, Plus(a, b));
  } catch (const ServerError& error) {
    Raise(call, error);
  }
}

// tds_divisor(value): the value, unless it is zero.
void Divisor(sqlite3_context* call, int /*count*/, sqlite3_value** arguments) {
  const std::optional<double> number = sqlite::NumberIn(ValueOf(arguments[0]));
  if (number && *number == 0) {
    return Raise(call, {ErrorNumber::kDivideByZero, "Divide by zero error encountered."});
  }
  // Handing back the argument itself keeps its type, so an integer divisor still makes an integer
  // division. A null passes through too, and the quotient is then null.
  sqlite3_result_value(call, arguments[0]);
}

// A text that is no moment, as a literal may be, sorts before every moment.
struct MomentKey {
  // The default comparison goes by the order of the fields, so this one must stay first: false
  // sorts before true.
  bool is_moment = false;
  int64_t day = 0;
  int64_t time = 0;
  // Set only for a text that is no moment. Left empty for a moment, so that "2000-01-31" and
  // "2000-1-31 00:00" come out equal. It points into the compared text and must not outlive it.
  std::string_view text;

  auto operator<=>(const MomentKey&) const = default;
};

template <int32_t kLength>
MomentKey KeyOfMoment(std::string_view text) {
  // Each length has its own static, parsed on the first comparison and then reused for every later
  // one.
  static const ColumnType type = *ParseColumnType(kLength == 8 ? "datetime" : "smalldatetime");
  // A collation has no way to report an error, so a text that MomentOf refuses, for its syntax or
  // its range, gets a key of its own instead.
  try {
    const Moment moment = MomentOf(type, text);
    return {true, moment.day, moment.time};
  } catch (const ServerError&) {
    return {.text = text};
  }
}

constexpr const char* kDateTimeCollation = "DATETIME";
constexpr const char* kSmallDateTimeCollation = "SMALLDATETIME";

}  // namespace

Moment MomentOf(const ColumnType& type, std::string_view text) {
  const std::optional<Written> written = ReadWritten(text);
  if (!written) RefuseSyntax(type, std::string(text));
  const int64_t day = DaysSince1900(written->date);
  if (type.length == sizeof(int32_t)) {
    // Whole minutes, then one more from 29.999 seconds on. 23:59:29.999 is 1439 minutes and 29999
    // milliseconds, becomes 1440, and so is minute 0 of the next day. The range is tested after
    // this, so 2079-06-06 23:59:30 is refused.
    int64_t minutes = written->milliseconds / kMillisecondsPerMinute;
    if (written->milliseconds % kMillisecondsPerMinute >= kRoundsUpToTheMinute) ++minutes;
    const Moment moment = {day + minutes / kMinutesPerDay, minutes % kMinutesPerDay};
    if (!written->is_in_calendar || moment.day < 0 || moment.day > kLastSmallDay) {
      throw ServerError{ErrorNumber::kSmallDateTimeRange,
                        "The conversion of char data type to smalldatetime data type resulted in "
                        "an out-of-range smalldatetime value."};
    }
    return moment;
  }
  // Half a three-hundredth and more goes up: .995 is .997, and .999 the next second. The day as
  // written must be of the type's range, whatever the rounding makes of it.
  const int64_t ticks = (written->milliseconds * 3 + 5) / 10;
  // Rounding can fill the day: 23:59:59.999 gives 25920000 ticks, a full day, which becomes tick 0
  // of the day after. On 9999-12-31 that day is past the last date, and the value is refused.
  const Moment moment = {day + ticks / kTicksPerDay, ticks % kTicksPerDay};
  if (!written->is_in_calendar || day < DaysSince1900(kFirstDate) ||
      moment.day > DaysSince1900(kLastDate)) {
    throw ServerError{ErrorNumber::kDateTimeRange,
                      "The conversion of a char data type to a datetime data type resulted in an "
                      "out-of-range datetime value."};
  }
  return moment;
}

void CheckFits(const ColumnType& type, const sqlite::Value& value) {
  // Null fits every type; whether a column takes null is not decided here.
  if (std::holds_alternative<std::monostate>(value)) return;
  switch (type.form) {
    case Form::kBit:
    case Form::kInteger:
    case Form::kMoney:
    case Form::kFloat:
      return CheckNumber(type, value);
    case Form::kDateTime: {
      const auto* text = std::get_if<std::string>(&value);
      if (text == nullptr) RefuseSyntax(type, value);
      // Called only for what it throws. The moment is dropped, as the column keeps the text and
      // the collation reads it again.
      MomentOf(type, *text);
      return;
    }
    default:
      // The length is counted in bytes, and a value of exactly that length fits. A value without
      // bytes of its own counts as empty.
      if (std::ssize(sqlite::BytesIn(value).value_or("")) > type.length) {
        throw ServerError{ErrorNumber::kTruncated, "String or binary data would be truncated."};
      }
  }
}

// An int column c gives tds_fits(c, 'int', 4). The column goes in as it stands, so it must already
// be quoted if SQL needs that.
std::string FitsCondition(std::string_view column, const ColumnType& type) {
  return "tds_fits(" + std::string(column) + ", '" + std::string(type.name) + "', " +
         std::to_string(type.length) + ")";
}

std::string CollationOf(const ColumnType& type) {
  if (type.form != Form::kDateTime) return {};
  return type.length == sizeof(int32_t) ? kSmallDateTimeCollation : kDateTimeCollation;
}

void AddServerFunctions(const sqlite::Database& db) {
  // The second flag promises SQLite that equal arguments give equal results, so a function added
  // here with it must not depend on the clock or on stored data. The counts below let the
  // callbacks index their arguments unchecked, as SQLite refuses a call with another number of
  // them.
  constexpr int kFlags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
  sqlite3_create_function(db.get(), "tds_fits", 3, kFlags, nullptr, Fits, nullptr, nullptr);
  sqlite3_create_function(db.get(), "tds_plus", 2, kFlags, nullptr, PlusFunction, nullptr, nullptr);
  sqlite3_create_function(db.get(), "tds_divisor", 1, kFlags, nullptr, Divisor, nullptr, nullptr);
  db.AddCollation<KeyOfMoment<sizeof(int64_t)>>(kDateTimeCollation);
  db.AddCollation<KeyOfMoment<sizeof(int32_t)>>(kSmallDateTimeCollation);
}

std::optional<ServerError> ServerErrorIn(const sqlite::Error& error) {
  std::string_view message = error.what();
  // Other SQLite errors lack the mark, and for them the caller gets nothing.
  if (!message.starts_with(kRaised)) return std::nullopt;
  message.remove_prefix(kRaised.size());
  int32_t number = 0;
  const auto read = std::from_chars(message.data(), message.data() + message.size(), number);
  // At least one character must follow the number, the colon that the next line steps over. The
  // rest is read up to the zero byte that ends what().
  if (read.ec != std::errc() || read.ptr == message.data() + message.size()) return std::nullopt;
  return ServerError{static_cast<ErrorNumber>(number), std::string(read.ptr + 1)};
}

}  // namespace qx::tds
