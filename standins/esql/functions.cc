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

std::string_view TextOf(sqlite3_value* value) {
  const auto* bytes = static_cast<const char*>(sqlite3_value_blob(value));
  return {bytes, static_cast<size_t>(sqlite3_value_bytes(value))};
}

bool IsNull(sqlite3_value* value) { return sqlite3_value_type(value) == SQLITE_NULL; }

bool IsNumber(sqlite3_value* value) {
  const int type = sqlite3_value_numeric_type(value);
  return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

size_t UnpaddedLength(sqlite3_value* value) { return TrimEnd(TextOf(value)).size(); }

bool NumberFits(double number, ColumnType column) {
  const double size = std::abs(number);
  switch (column.type) {
    case SQLSMINT:
      return size <= INT16_MAX && size == std::floor(size);
    case SQLINT:
    case SQLSERIAL:
      return size <= INT32_MAX && size == std::floor(size);
    case SQLSMFLOAT:
      return size <= FLT_MAX;
    default:
      return size <= DBL_MAX;
  }
}

bool ValueFits(sqlite3_value* value, ColumnType column) {
  switch (column.type) {
    case SQLCHAR:
    case SQLVCHAR:
      return std::cmp_less_equal(UnpaddedLength(value), column.length);
    case SQLDATE:
      return ReadMoment(TextOf(value)).has_value();
    case SQLDTIME:
    case SQLINTERVAL:
      return column.Time(TextOf(value)).has_value();
    case SQLBYTES:
    case SQLTEXT:
      return sqlite3_value_type(value) == SQLITE_BLOB;
    case SQLDECIMAL:
    case SQLMONEY:
      return column.Held(TextOf(value)).has_value();
    default:
      return IsNumber(value) && NumberFits(sqlite3_value_double(value), column);
  }
}

void Fits(sqlite3_context* call, int /*count*/, sqlite3_value** values) {
  const ColumnType column = {static_cast<int16_t>(sqlite3_value_int(values[1])),
                             sqlite3_value_int(values[2])};
  sqlite3_result_int(call, IsNull(values[0]) || ValueFits(values[0], column) ? 1 : 0);
}

void Operand(sqlite3_context* call, int /*count*/, sqlite3_value** values) {
  if (IsNull(values[0]) || IsNumber(values[0])) return sqlite3_result_value(call, values[0]);
  sqlite3_result_error(call, "arithmetic needs numbers", -1);
}

void Divisor(sqlite3_context* call, int count, sqlite3_value** values) {
  if (!IsNumber(values[0])) return Operand(call, count, values);
  const double divisor = sqlite3_value_double(values[0]);
  if (divisor == 0) return sqlite3_result_error(call, "division by zero", -1);
  sqlite3_result_double(call, divisor);
}

void DataLength(sqlite3_context* call, int /*count*/, sqlite3_value** values) {
  if (!IsNull(values[0])) sqlite3_result_int(call, static_cast<int>(UnpaddedLength(values[0])));
}

// From 1 for Sunday. Day 0 was a Saturday.
int Weekday(const CivilDate& date) {
  return static_cast<int>((DayNumberOf(date) % 7 + 13) % 7) + 1;
}

void DatePart(sqlite3_context* call, int /*count*/, sqlite3_value** values) {
  if (IsNull(values[1])) return;
  const std::optional<Moment> moment = ReadMoment(TextOf(values[1]));
  if (!moment) return sqlite3_result_error(call, "DATEPART needs a date", -1);
  const CivilDate& date = moment->date;
  const ClockTime& time = moment->time;
  const std::pair<std::string_view, int> parts[] = {
      {"YY", date.year},   {"QQ", (date.month + 2) / 3}, {"MM", date.month},
      {"DD", date.day},    {"DW", Weekday(date)},        {"HH", time.hour},
      {"MI", time.minute}, {"SS", time.second}};
  for (const auto& [name, number] : parts) {
    if (EqualsIgnoringCase(name, TextOf(values[0]))) return sqlite3_result_int(call, number);
  }
  sqlite3_result_error(call, "DATEPART knows no such part", -1);
}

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

DecimalKey DecimalKeyOf(std::string_view text) { return DecimalKey(text); }

struct Function {
  const char* name;
  int arguments;
  void (*body)(sqlite3_context*, int, sqlite3_value**);
};

constexpr Function kFunctions[] = {
    {"fits", 3, Fits},         {"operand", 1, Operand},       {"divisor", 1, Divisor},
    {"DATEPART", 2, DatePart}, {"DATALENGTH", 1, DataLength}, {"GETDATE", 0, GetDate},
};

}  // namespace

void AddFunctions(const sqlite::Database& db) {
  for (const Function& function : kFunctions) {
    sqlite3_create_function(db.get(), function.name, function.arguments, SQLITE_UTF8, nullptr,
                            function.body, nullptr, nullptr);
  }
  db.AddCollation<MomentKey>("moment");
  db.AddCollation<DecimalKeyOf>("decimal");
  db.Run("PRAGMA case_sensitive_like = ON");
}

}  // namespace qx::esql
