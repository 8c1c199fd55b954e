/*
 * Adds to a SQLite connection the functions and collations that server-style statements need.
 * AddFunctions registers the table kFunctions, and SQLite then calls each body with its arguments
 * and takes the answer through sqlite3_result calls; a body that sets no result answers NULL.
 * `fits` and `stored` form a pair: the first judges a value against a column, and the second
 * converts a value that passed. All the functions share one pointer to the caller's ANSI flag. The
 * collations compare keys made from texts, so that different spellings of one value can be equal.
 */
#include "standins/esql/functions.h"

#include <cfloat>
#include <cmath>
#include <ctime>
#include <string_view>
#include <utility>

#include "platform/ascii.h"
#include "standins/esql/column_type.h"
#include "standins/esql/esql.h"
#include "standins/esql/moment.h"

namespace qx::esql {
namespace {

// The bytes are asked for before their count, since the first call may convert a number to text
// and so change the count. The view belongs to SQLite and must not outlive the function call.
std::string_view TextOf(sqlite3_value* value) {
  const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
  return {bytes, static_cast<size_t>(sqlite3_value_bytes(value))};
}

bool IsNull(sqlite3_value* value) { return sqlite3_value_type(value) == SQLITE_NULL; }

// SQLite applies numeric affinity here, so the text '12' counts as a number and 'abc' does not. A
// null is no number.
bool IsNumber(sqlite3_value* value) {
  const int type = sqlite3_value_numeric_type(value);
  return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

size_t UnpaddedLength(sqlite3_value* value) { return TrimEnd(TextOf(value)).size(); }

// A number with a fraction goes into an integer column without it.
bool NumberFits(double number, ColumnType column) {
  // The sign is dropped, so the ranges are symmetric: 32767.9 fits a SMALLINT as 32767, while
  // 32768 and -32768 do not. An infinity exceeds DBL_MAX and fits nowhere.
  const double size = std::abs(number);
  switch (column.type) {
    case SQLSMINT:
      return std::trunc(size) <= INT16_MAX;
    case SQLINT:
    case SQLSERIAL:
      return std::trunc(size) <= INT32_MAX;
    case SQLSMFLOAT:
      return size <= FLT_MAX;
    default:
      return size <= DBL_MAX;
  }
}

// Reads the flag through the pointer at each call, so a change of it counts at once without
// registering again.
bool IsAnsi(sqlite3_context* call) { return *static_cast<const bool*>(sqlite3_user_data(call)); }

ColumnType ColumnOf(sqlite3_value** values) {
  return {static_cast<int16_t>(sqlite3_value_int(values[1])), sqlite3_value_int(values[2])};
}

// Only an ANSI database refuses a text that is too long; any other cuts it to its column.
bool ValueFits(sqlite3_value* value, ColumnType column, bool ansi) {
  switch (column.type) {
    case SQLCHAR:
    case SQLVCHAR:
      // Trailing blanks do not count: 'ab   ' fits a CHAR(2) even in an ANSI database.
      return !ansi || std::cmp_less_equal(UnpaddedLength(value), column.length);
    case SQLDATE:
      return ReadDate(TextOf(value)).has_value();
    case SQLDTIME:
    case SQLINTERVAL:
      return column.Time(TextOf(value)).has_value();
    case SQLBYTES:
    case SQLTEXT:
      // A quoted literal arrives as text, not as a blob, and is refused.
      return sqlite3_value_type(value) == SQLITE_BLOB;
    case SQLDECIMAL:
    case SQLMONEY:
      return column.Held(TextOf(value)).has_value();
    default:
      return IsNumber(value) && NumberFits(sqlite3_value_double(value), column);
  }
}

// A null fits any column here; whether the column allows nulls is not judged. The answer is 0 and
// not NULL for a misfit, because a CHECK in SQLite passes on NULL.
void Fits(sqlite3_context* call, int /*count*/, sqlite3_value** values) {
  const bool fits = IsNull(values[0]) || ValueFits(values[0], ColumnOf(values), IsAnsi(call));
  sqlite3_result_int(call, fits ? 1 : 0);
}

// SQLITE_TRANSIENT makes SQLite copy the text at once. That is needed because callers pass
// temporary strings and views of arguments.
void ResultText(sqlite3_context* call, std::string_view text) {
  sqlite3_result_text(call, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// What a column keeps of a value that fits it.
void Stored(sqlite3_context* call, int /*count*/, sqlite3_value** values) {
  sqlite3_value* value = values[0];
  const ColumnType column = ColumnOf(values);
  // A null takes the path of a BYTE column, which leads to the default and returns it untouched.
  switch (IsNull(value) ? SQLBYTES : column.type) {
    case SQLCHAR:
    case SQLVCHAR:
      // A longer text is cut to the column's length in bytes: 'abcdef' becomes 'abcd' in a
      // CHAR(4).
      if (std::cmp_less_equal(TextOf(value).size(), column.length)) break;
      return ResultText(call, TextOf(value).substr(0, static_cast<size_t>(column.length)));
    case SQLSMINT:
    case SQLINT:
    case SQLSERIAL:
      if (!IsNumber(value)) break;
      // The cast drops the fraction towards zero, so 3.9 gives 3 and -3.9 gives -3. It is defined
      // only for a number in range, which is why `fits` has to come first.
      return sqlite3_result_int64(call, static_cast<int64_t>(sqlite3_value_double(value)));
    case SQLDECIMAL:
    case SQLMONEY:
      if (const std::optional<DecimalNumber> number = column.Held(TextOf(value))) {
        // A fixed scale is the column's own, such as 2 for a DECIMAL(5,2). A floating column has
        // none, so the number decides.
        const bool is_floating = column.scale() == kFloatingScale;
        return ResultText(call,
                          number->Text(is_floating ? number->needed_scale() : column.scale()));
      }
      break;
    case SQLDATE:
      if (const std::optional<CivilDate> date = ReadDate(TextOf(value))) {
        // Rewrites the date in one form, so that equal dates become equal texts: '3/4/99' is kept
        // as '03/04/1999'.
        return ResultText(call, DateText(*date));
      }
      break;
    default:
      break;
  }
  // Reached by nulls, by types without a conversion and by values that could not be read; they
  // come back as given.
  sqlite3_result_value(call, value);
}

// Plain SQLite would count a text such as 'abc' as 0 in arithmetic; this makes the statement fail
// instead. Nulls pass, so that the result of the arithmetic is null.
void Operand(sqlite3_context* call, int /*count*/, sqlite3_value** values) {
  if (IsNull(values[0]) || IsNumber(values[0])) return sqlite3_result_value(call, values[0]);
  sqlite3_result_error(call, "arithmetic needs numbers", -1);
}

// SQLite answers NULL for a division by zero and divides two integers without a fraction. The
// error replaces the first, and the real result avoids the second: 7 / 2 gives 3.5. A null or a
// text that is no number is left to Operand.
void Divisor(sqlite3_context* call, int count, sqlite3_value** values) {
  if (!IsNumber(values[0])) return Operand(call, count, values);
  const double divisor = sqlite3_value_double(values[0]);
  if (divisor == 0) return sqlite3_result_error(call, "division by zero", -1);
  sqlite3_result_double(call, divisor);
}

// MOD takes the whole parts of its operands, which are INTEGERs.
void Mod(sqlite3_context* call, int /*count*/, sqlite3_value** values) {
  if (IsNull(values[0]) || IsNull(values[1])) return;
  const ColumnType integer = {SQLINT, sizeof(int32_t)};
  for (sqlite3_value* operand : {values[0], values[1]}) {
    if (!IsNumber(operand) || !NumberFits(sqlite3_value_double(operand), integer)) {
      return sqlite3_result_error(call, "MOD needs integers", -1);
    }
  }
  const auto divisor = static_cast<int64_t>(sqlite3_value_double(values[1]));
  // Tested after the fraction is gone, so a divisor of 0.5 counts as zero. The remainder takes the
  // sign of the first operand: -7 and 3 give -1.
  if (divisor == 0) return sqlite3_result_error(call, "division by zero", -1);
  sqlite3_result_int64(call, static_cast<int64_t>(sqlite3_value_double(values[0])) % divisor);
}

// Whether `text` matches `pattern`, in which * stands for any characters, ? for any one, [...]
// for one of a set, [^...] for one outside it, and `escape` makes the next character itself.
bool Matches(std::string_view text, std::string_view pattern, char escape) {
  while (!pattern.empty()) {
    const char wanted = pattern.front();
    pattern.remove_prefix(1);
    if (wanted == '*') {
      while (pattern.starts_with('*')) pattern.remove_prefix(1);
      // Tries the rest of the pattern at every position, the end of the text included, since * may
      // stand for nothing.
      for (size_t skipped = 0; skipped <= text.size(); ++skipped) {
        if (Matches(text.substr(skipped), pattern, escape)) return true;
      }
      return false;
    }
    // All that follows uses up one character; only * can do without.
    if (text.empty()) return false;
    const char c = text.front();
    text.remove_prefix(1);
    if (wanted == '?') continue;
    if (wanted == '[') {
      const bool negated = pattern.starts_with('^');
      if (negated) pattern.remove_prefix(1);
      bool found = false;
      // A ] in first place belongs to the set and does not close it. A - makes a range only
      // between two members, so [a-] holds 'a' and '-', while [a-c] holds 'b' as well.
      for (size_t i = 0; i < pattern.size() && (i == 0 || pattern[i] != ']'); ++i) {
        const bool is_range =
            i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']';
        found = found || (is_range ? pattern[i] <= c && c <= pattern[i + 2] : pattern[i] == c);
        if (is_range) i += 2;
      }
      const size_t close = pattern.find(']', 1);
      // A set that is never closed matches nothing. Otherwise the character is refused if it was
      // found in a negated set or missing from a plain one: '5' fails [^0-9] because both flags
      // are true.
      if (close == std::string_view::npos || found == negated) return false;
      pattern.remove_prefix(close + 1);
      continue;
    }
    // An escape at the very end of the pattern has nothing to protect and stands for itself.
    if (wanted == escape && !pattern.empty()) {
      if (pattern.front() != c) return false;
      pattern.remove_prefix(1);
      continue;
    }
    if (wanted != c) return false;
  }
  return text.empty();
}

// SQLite reads `a MATCH b [ESCAPE c]` as match(b, a [, c]). A CHAR's trailing blanks do not count.
void Match(sqlite3_context* call, int count, sqlite3_value** values) {
  if (IsNull(values[0]) || IsNull(values[1]) || (count == 3 && IsNull(values[2]))) return;
  // Without an ESCAPE the backslash is the escape. An empty or longer one is an error, so
  // escape[0] below exists.
  const std::string_view escape = count == 3 ? TextOf(values[2]) : "\\";
  if (escape.size() != 1) return sqlite3_result_error(call, "ESCAPE needs one character", -1);
  sqlite3_result_int(call, Matches(TrimEnd(TextOf(values[1])), TextOf(values[0]), escape[0]));
}

void DataLength(sqlite3_context* call, int /*count*/, sqlite3_value** values) {
  if (!IsNull(values[0])) sqlite3_result_int(call, static_cast<int>(UnpaddedLength(values[0])));
}

// From 1 for Sunday. Day 0 was a Saturday.
int Weekday(const CivilDate& date) {
  // Adding 13 keeps the sum positive for days before day 0. Day 0 gives 13 % 7 + 1 = 7, a
  // Saturday, and day -1 gives 12 % 7 + 1 = 6, a Friday.
  return static_cast<int>((DayNumberOf(date) % 7 + 13) % 7) + 1;
}

void DatePart(sqlite3_context* call, int /*count*/, sqlite3_value** values) {
  if (IsNull(values[1])) return;
  const std::optional<Moment> moment = ReadMoment(TextOf(values[1]));
  if (!moment) return sqlite3_result_error(call, "DATEPART needs a date", -1);
  const CivilDate& date = moment->date;
  const ClockTime& time = moment->time;
  // The quarter comes from whole division: month 3 gives 5 / 3 = 1, and month 4 gives 6 / 3 = 2.
  const std::pair<std::string_view, int> parts[] = {
      {"YY", date.year},   {"QQ", (date.month + 2) / 3}, {"MM", date.month},
      {"DD", date.day},    {"DW", Weekday(date)},        {"HH", time.hour},
      {"MI", time.minute}, {"SS", time.second}};
  for (const auto& [name, number] : parts) {
    if (EqualsIgnoringCase(name, TextOf(values[0]))) return sqlite3_result_int(call, number);
  }
  sqlite3_result_error(call, "DATEPART knows no such part", -1);
}

// Gives local time in whole seconds, in a form that ReadMoment can read back.
void GetDate(sqlite3_context* call, int /*count*/, sqlite3_value** /*values*/) {
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  char text[ESQL_TIME_TEXT_SIZE] = {};
  std::strftime(text, sizeof text, "%F %T", localtime_r(&now, &local));
  sqlite3_result_text(call, text, -1, SQLITE_TRANSIENT);
}

// Texts that are no moments come first, in the order of their bytes.
std::pair<int64_t, std::string_view> MomentKey(std::string_view text) {
  const std::optional<Moment> moment = ReadMoment(text);
  return moment ? std::pair(moment->Ticks(), std::string_view()) : std::pair(INT64_MIN, text);
}

// Wraps the constructor, because AddCollation takes a function as its template argument.
DecimalKey DecimalKeyOf(std::string_view text) { return DecimalKey(text); }

struct Function {
  const char* name;
  int arguments;
  void (*body)(sqlite3_context*, int, sqlite3_value**);
};

// `match` stands here twice because SQLite tells functions of one name apart by their number of
// arguments.
constexpr Function kFunctions[] = {
    {"fits", 3, Fits},       {"stored", 3, Stored},     {"operand", 1, Operand},
    {"divisor", 1, Divisor}, {"MOD", 2, Mod},           {"match", 2, Match},
    {"match", 3, Match},     {"DATEPART", 2, DatePart}, {"DATALENGTH", 1, DataLength},
    {"GETDATE", 0, GetDate},
};

}  // namespace

// SQLite keeps the address of `ansi`, so the variable must outlive the connection. The const_cast
// only suits the void pointer of the interface; the functions just read the flag.
void AddFunctions(const sqlite::Database& db, const bool& ansi) {
  for (const Function& function : kFunctions) {
    sqlite3_create_function(db.get(), function.name, function.arguments, SQLITE_UTF8,
                            const_cast<bool*>(&ansi), function.body, nullptr, nullptr);
  }
  db.AddCollation<MomentKey>("moment");
  db.AddCollation<DecimalKeyOf>("decimal");
  // SQLite's LIKE ignores the case of ASCII letters unless told otherwise.
  db.Run("PRAGMA case_sensitive_like = ON");
}

}  // namespace qx::esql
