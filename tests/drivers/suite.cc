/*
 * Gives the driver tests their fixture, their standard table and a common text form for rows.
 * SetUp makes the source and then opens driver and database on it; TearDown closes them in reverse
 * and asks the host whether anything is left. Between the two, `Select` turns rows into lines
 * through `Line`, and `Ids` builds on `Select`, so tests compare plain strings whatever types a
 * driver delivers.
 */
#include "tests/drivers/suite.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "platform/bytes.h"
#include "standins/host/inserter.h"
#include "support/numbers/packed_decimal.h"

namespace qx::test {
namespace {

using host::Value;

// Enough for a second of a date, and few enough to hide a last bit.
constexpr int kSignificantDigits = 12;

double NumberOf(const Value& value) {
  // Seconds become a fraction of a day, as times are: 43200 gives 0.5.
  if (value.type == BPSECONDS) return value.number / (24 * 60 * 60);
  if (value.type != PACKED_DECIMAL) return value.number;
  // A scale of 2 gives the format "60.2F", which keeps every decimal that the value has.
  const NumFormat format = NumParseFloatFormat("60." + std::to_string(value.scale) + "F");
  return std::stod(NumBcdToText(AsBytes(value.bytes), format).c_str());
}

}  // namespace

std::string SubjectName(const testing::TestParamInfo<Subject>& info) { return info.param.name; }

// Works on its own copy. The longer name keeps the cases apart from those of the plain subject
// when both join the suite.
Subject WithHandles(Subject subject) {
  subject.name += "Handles";
  subject.memory_mode = host::MemoryMode::kHandle;
  return subject;
}

// If the database is refused, the driver stays open, so the caller has to call Close even after a
// failure.
int16_t Connection::Open(const Source& source) {
  const int16_t code = driver.Open(source.driver_login);
  return code == RC_OK ? db.Open(source.database_login) : code;
}

int16_t Connection::Close() {
  // The database is closed first, as the argument is evaluated before Finally can run the closing
  // of the driver.
  return driver.Finally(db.Close(), [this] { return driver.Close(); });
}

int16_t Connection::Settle() { return db.Can(CC_COMMIT) ? db.Commit() : RC_OK; }

std::string Line(const host::Row& row) {
  std::ostringstream line;
  line << std::setprecision(kSignificantDigits);
  for (const Value& value : row) {
    if (&value != row.data()) line << '|';
    if (value.is_null()) {
      line << "null";
    } else if (value.status != COLUMN_PRESENT) {
      // A value that did not arrive whole shows its status, so a comparison fails visibly instead
      // of taking its content for good.
      line << "status " << value.status;
    } else if (ValueFamily(value.type) == FAMILY_TEXT) {
      // For a text of blanks only, the search gives npos, and npos + 1 is 0, which leaves an empty
      // text.
      line << value.bytes.substr(0, value.bytes.find_last_not_of(' ') + 1);
    } else {
      line << NumberOf(value);
    }
  }
  return line.str();
}

const std::vector<host::NewColumn>& ItemColumns() {
  // Tests rely on these positions, such as `title` at index 1.
  static const std::vector<host::NewColumn> columns = {
      {"id", DOUBLE}, {"title", VARYING_LMBCS, 20}, {"qty", SHORT_INTEGER}};
  return columns;
}

void DriverSuite::SetUp() {
  source_ = GetParam().make_source();
  connection_ = std::make_unique<Connection>(GetParam());
  ASSERT_TRUE(Ok(connection_->Open(*source_)));
}

void DriverSuite::TearDown() {
  // TearDown runs even if SetUp broke off before there was a connection.
  if (!connection_) return;
  EXPECT_TRUE(Ok(connection_->Close()));
  EXPECT_EQ(connection_->host.Problems(), "");
  // The connection goes while its source still exists.
  connection_.reset();
}

testing::AssertionResult DriverSuite::Ok(int16_t code) const {
  if (code == RC_OK) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "return code " << code << ": " << connection_->driver.last_error().message;
}

bool DriverSuite::Can(Capability item) {
  return db().Can(item) && !GetParam().broken_promises.contains(item);
}

void DriverSuite::CreateItems() {
  ASSERT_TRUE(Ok(db().CreateTable("items", ItemColumns())));
  // A quote, a character beyond ASCII, a negative number, a null in each of two columns and a 7
  // that occurs twice: the expected results throughout the suite depend on these rows.
  const host::Row rows[] = {
      {Value::Double(1), Value::Text("bolt"), Value::Short(10)},
      {Value::Double(2), Value::Text("it's"), Value::Short(-3)},
      {Value::Double(3), Value::Text("bracket"), Value::Null(SHORT_INTEGER)},
      {Value::Double(4), Value::Text("caf\x82"), Value::Short(7)},
      {Value::Double(5), Value::Null(), Value::Short(7)},
  };
  host::Inserter inserter(db(), "items", {"id", "title", "qty"});
  for (const host::Row& row : rows) ASSERT_TRUE(Ok(inserter.Insert(row)));
  ASSERT_TRUE(Ok(connection_->Settle()));
}

Lines DriverSuite::Select(const host::Select& select) {
  std::vector<host::Row> rows;
  EXPECT_TRUE(Ok(host::SelectAll(db(), select, rows)));
  Lines lines;
  for (const host::Row& row : rows) lines.push_back(Line(row));
  // Sorted as text, so "10" would come before "2".
  if (select.order_by.empty()) std::ranges::sort(lines);
  return lines;
}

std::string DriverSuite::Ids(const std::optional<host::Expr>& where) {
  std::string ids;
  // The ids are joined without a separator, so the result is clear only while each has one digit.
  for (const std::string& id : Select({.from = {"items"}, .columns = {"id"}, .where = where})) {
    ids += id;
  }
  return ids;
}

}  // namespace qx::test
