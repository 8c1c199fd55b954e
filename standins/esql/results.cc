#include "standins/esql/results.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

#include "platform/ascii.h"
#include "standins/esql/decimal.h"
#include "standins/esql/error.h"
#include "standins/esql/moment.h"
#include "standins/esql/settings.h"

namespace qx::esql {
namespace {

constexpr size_t kLongestCount = 9;  // In digits; more may not fit an INTEGER.

ColumnType InferType(const sqlite::Database& db, const std::string& sql, int column,
                     std::string_view name) {
  const bool is_whole = name.size() <= kLongestCount && std::ranges::all_of(name, IsAsciiDigit);
  const bool is_count = StartsWithIgnoringCase(name, "COUNT(") && name.find(')') + 1 == name.size();
  if (is_whole || is_count) return {SQLINT, sizeof(int32_t)};
  sqlite::Statement rows = db.Prepare(sql);
  if (!rows.FirstValueIsText(column)) return {SQLFLOAT, sizeof(double)};
  // The least or greatest value of a DECIMAL or MONEY column is a decimal text, and that of a
  // DATE column a date in the form that the column keeps.
  const bool is_extreme =
      StartsWithIgnoringCase(name, "MIN(") || StartsWithIgnoringCase(name, "MAX(");
  bool has_row = is_extreme && rows.Step();
  while (has_row && rows.IsNull(column)) has_row = rows.Step();
  if (has_row && DecimalNumber::Read(rows.Bytes(column))) {
    return {SQLDECIMAL, EsqlDecimalLength(kMaxPrecision, kFloatingScale)};
  }
  if (has_row) {
    const std::optional<CivilDate> date = ReadDate(rows.Bytes(column));
    if (date && DateText(*date) == rows.Bytes(column)) return {SQLDATE, sizeof(int32_t)};
  }
  // SE has no VARCHAR.
  return {IsOnLine() ? SQLVCHAR : SQLCHAR, kMaxVaryingLength};
}

// One value of the current row.
class Cell {
 public:
  Cell(const sqlite::Statement& row, int index, const ResultColumn& column)
      : row_(row), index_(index), column_(column) {}

  void Deliver(const EsqlColumn& into) const {
    const int16_t indicator = row_.IsNull(index_) ? ESQL_NULL : 0;
    if (into.sqltype == CLOCATORTYPE) return Locate(As<EsqlLocator>(into), indicator);
    Require(into.sqlind != nullptr || indicator == 0);
    if (into.sqlind != nullptr) *into.sqlind = indicator;
    if (indicator == 0) Store(into);
  }

 private:
  template <typename T>
  static T& As(const EsqlColumn& into) {
    return *static_cast<T*>(into.sqldata);
  }

  void Require(bool holds) const {
    if (!holds) throw Error{kBadValue, column_.name};
  }

  void Store(const EsqlColumn& into) const {
    switch (into.sqltype) {
      case CSHORTTYPE:
        return StoreNumber(As<int16_t>(into));
      case CLONGTYPE:
        return StoreNumber(As<int32_t>(into));
      case CFLOATTYPE:
        return StoreNumber(As<float>(into));
      case CDOUBLETYPE:
        return StoreNumber(As<double>(into));
      case CDECIMALTYPE:
      case CMONEYTYPE:
        return StoreDecimal(As<EsqlDecimal>(into));
      case CCHARTYPE:
        return StoreText(Shown(), into.sqldata, into.sqllen, ' ');
      case CVCHARTYPE:
        return StoreText(Shown(), into.sqldata, into.sqllen, '\0');
      case CDATETYPE:
        As<int32_t>(into) = ServerDayOf(AsMoment().date);
        return;
      case SQLDTIME:
      case SQLINTERVAL: {
        EsqlTime& time = As<EsqlTime>(into);
        return StoreText(TimeText({into.sqltype, time.qualifier}), time.text, ESQL_TIME_TEXT_SIZE,
                         '\0');
      }
      default:
        Require(false);
    }
  }

  Moment AsMoment() const {
    const std::optional<Moment> moment = ReadMoment(row_.Bytes(index_));
    Require(moment.has_value());
    return moment.value_or(Moment());
  }

  template <typename T>
  void StoreNumber(T& number) const {
    const bool is_decimal = column_.type.is_decimal();
    Require(is_decimal || sqlite3_column_type(row_.get(), index_) != SQLITE_TEXT);
    const double real = is_decimal ? std::strtod(Shown().c_str(), nullptr) : row_.Real(index_);
    Require(std::abs(real) <= std::numeric_limits<T>::max());
    number = static_cast<T>(real);
  }

  // A DECIMAL or MONEY column keeps its texts exactly, and any other number passes as its shortest
  // text.
  DecimalNumber AsDecimal() const {
    const std::string_view text = row_.Bytes(index_);
    const bool is_decimal = column_.type.is_decimal();
    const std::optional<DecimalNumber> number =
        is_decimal ? column_.type.Held(text) : DecimalNumber::Read(text);
    Require(number.has_value());
    return number.value_or(DecimalNumber());
  }

  int ScaleOf(const DecimalNumber& number) const {
    const bool is_fixed = column_.type.is_decimal() && column_.type.scale() != kFloatingScale;
    return is_fixed ? column_.type.scale() : number.needed_scale();
  }

  void StoreDecimal(EsqlDecimal& decimal) const {
    const DecimalNumber number = AsDecimal();
    const int scale = ScaleOf(number);
    const std::string digits = number.Digits(scale);
    Require(digits.size() <= sizeof decimal.digits);
    decimal.scale = static_cast<int16_t>(scale);
    decimal.length = static_cast<int16_t>(digits.copy(decimal.digits, sizeof decimal.digits));
  }

  // A column's value in the fields that the caller asks for. An expression has no qualifier.
  std::string TimeText(const ColumnType& asked) const {
    if (column_.type.is_time()) {
      const std::optional<TimeValue> value = column_.type.Time(row_.Bytes(index_));
      Require(value.has_value());
      return asked.TimeText(value.value_or(TimeValue()));
    }
    if (asked.type == SQLINTERVAL) return std::string(row_.Bytes(index_));
    return AsMoment().Text(asked.first_field(), asked.last_field());
  }

  // What a text form shows of the value.
  std::string Shown() const {
    if (column_.type.is_time()) return TimeText(column_.type);
    if (!column_.type.is_decimal()) return std::string(row_.Bytes(index_));
    const DecimalNumber number = AsDecimal();
    return number.Text(ScaleOf(number));
  }

  void StoreText(std::string_view text, void* place, int32_t size, char padding) const {
    text = TrimEnd(text);
    Require(std::cmp_less(text.size(), size));
    char* start = static_cast<char*>(place);
    std::fill(std::ranges::copy(text, start).out, start + size - 1, padding);
    start[size - 1] = '\0';
  }

  void Locate(EsqlLocator& locator, int16_t indicator) const {
    const std::string_view bytes = row_.Bytes(index_);
    const auto size = static_cast<int32_t>(bytes.size());
    if (size > locator.capacity) {
      void* grown = std::realloc(locator.buffer, bytes.size() + 1);
      if (grown == nullptr) throw std::bad_alloc();
      locator.buffer = static_cast<char*>(grown);
      locator.capacity = size;
    }
    std::ranges::copy(bytes, locator.buffer);
    locator.status = SQLCODE_OK;
    locator.indicator = indicator;
    locator.size = size;
  }

  const sqlite::Statement& row_;
  int index_;
  const ResultColumn& column_;
};

}  // namespace

std::vector<ResultColumn> DescribeQuery(const sqlite::Database& db, const std::string& sql) {
  const sqlite::Statement query = db.Prepare(sql);
  std::vector<ResultColumn> columns;
  for (int i = 0; i < query.column_count(); ++i) {
    const std::string name(query.ColumnName(i));
    const std::optional<ColumnType> declared = ColumnType::Declared(query.DeclaredType(i));
    columns.push_back({name.find_first_of("( '") == std::string::npos ? name : "(expression)",
                       declared ? *declared : InferType(db, sql, i, name)});
  }
  return columns;
}

void DeliverRow(const sqlite::Statement& row, std::span<const ResultColumn> columns,
                const EsqlDescriptor& into) {
  if (into.sqld != std::ssize(columns)) throw Error{kRefused, "the number of columns differs"};
  for (int i = 0; i < into.sqld; ++i) Cell(row, i, columns[i]).Deliver(into.sqlvar[i]);
}

}  // namespace qx::esql
