/*
 * Runs SQLTables and SQLColumns and passes on only the rows that were asked for. Start closes the
 * earlier cursor, issues the query and binds the result columns to the members of a row; each Next
 * then fetches into that same row until one passes the filters. Views taken from a row therefore
 * hold only until the next fetch. A column scan reads the current row of its table scan both at
 * the start and while filtering, so the table scan must stay where it is until the columns are
 * done.
 */
#include "odbc/catalog_scans.h"

#include <array>
#include <string>

#include "odbc/failure.h"
#include "platform/ascii.h"

namespace qx::odbc {
namespace {

// The columns of SQLTables. SQLColumns begins with the same three.
constexpr SQLUSMALLINT kQualifier = 1;
constexpr SQLUSMALLINT kOwner = 2;
constexpr SQLUSMALLINT kTableName = 3;
constexpr SQLUSMALLINT kTableType = 4;
constexpr SQLUSMALLINT kTableRemarks = 5;

// The further columns of SQLColumns.
constexpr SQLUSMALLINT kColumnName = 4;
constexpr SQLUSMALLINT kDataType = 5;
constexpr SQLUSMALLINT kLength = 8;
constexpr SQLUSMALLINT kScale = 9;
constexpr SQLUSMALLINT kNullable = 11;
constexpr SQLUSMALLINT kColumnRemarks = 12;

// A longer name is looked for as it was given.
constexpr size_t kLongestNameToExtend = 36;
constexpr size_t kDatabaseNameSize = 256;

bool HasExtension(std::string_view name) { return name.find('.') != std::string_view::npos; }

const char* NullIfEmpty(const char* text) { return *text != '\0' ? text : nullptr; }

// Remarks that are too long arrive cut, so that they do not hide their table or column.
bool FetchEntry(Statement& statement, const BoundText& name, const BoundText& remarks) {
  const int16_t code = statement.Map(SQLFetch(statement.handle()));
  if (code == RC_END_OF_DATA) return false;
  // A truncation is let through only if the remarks were cut and the name was not. A cut name
  // could stand for a different table or column, so that case goes to Check like any other code.
  if (code != RC_TRUNCATED || name.is_cut() || !remarks.is_cut()) Check(code);
  return true;
}

// Empty where the source does not say.
std::string DatabaseOf(const Link& link) {
  std::array<char, kDatabaseNameSize> name = {};
  SQLSMALLINT length = 0;
  const SQLRETURN result = SQLGetInfo(link.handle(), SQL_DATABASE_NAME, name.data(),
                                      static_cast<SQLSMALLINT>(name.size()), &length);
  // SQL_SUCCESS_WITH_INFO, which a name too long for the buffer gives, counts as not knowing. A
  // cut name would never equal a full qualifier, and every table would be filtered out.
  return result == SQL_SUCCESS ? name.data() : "";
}

}  // namespace

TableScan::TableScan(OdbConnection& connection)
    : connection_(connection),
      wanted_(&connection.resource),
      database_(&connection.resource),
      statement_(connection.link) {}

void TableScan::Start(std::string name) {
  const char* owner = nullptr;
  if (connection_.is_dbase()) {
    // "CUST" becomes "CUST.dbf", while a name with a dot anywhere is left alone.
    if (!name.empty() && name.size() <= kLongestNameToExtend && !HasExtension(name)) name += ".dbf";
    // To the dBASE driver, the owner of a table is its directory.
    if (connection_.database_name.ends_with('\\')) connection_.database_name.pop_back();
    // The pointer is taken after the backslash is removed. The change to the connection stays, and
    // the column scan counts on it when it puts its own backslash between directory and table.
    owner = connection_.database_name.c_str();
  }
  wanted_ = name;
  database_ = DatabaseOf(connection_.link);

  // A null pattern sets no limit, whereas an empty one would be a pattern that matches only empty
  // names.
  const char* pattern = NullIfEmpty(wanted_.c_str());
  // ODBC refuses a catalog query on a statement whose cursor is still open.
  statement_.Close();
  Check(statement_.Map(SQLTables(statement_.handle(), nullptr, 0, SqlText(owner), SqlLength(owner),
                                 SqlText(pattern), SqlLength(pattern), nullptr, 0)));
  Check(statement_.Bind(kQualifier, row_.qualifier));
  Check(statement_.Bind(kOwner, row_.owner));
  Check(statement_.Bind(kTableName, row_.name));
  Check(statement_.Bind(kTableType, row_.type));
  statement_.Bind(kTableRemarks, row_.remarks);  // Not every ODBC driver has them.
}

bool TableScan::Next() {
  while (FetchEntry(statement_, row_.name, row_.remarks)) {
    if (IsWanted() && IsOfThisDatabase()) return true;
  }
  return false;
}

std::string_view TableScan::name() const {
  // Everything from the first dot on goes, so "a.b.csv" is named "a".
  const std::string_view name = row_.name.view();
  return connection_.tables_are_files ? name.substr(0, name.find('.')) : name;
}

// A source whose qualifiers are databases may list the tables of all that the server has.
bool TableScan::IsOfThisDatabase() const {
  const std::string_view qualifier = row_.qualifier.view();
  if (qualifier.empty() || database_.empty()) return true;
  // A cut qualifier can only be compared as far as it goes: "sales_arch" passes for the database
  // "sales_archive". A whole one must be equal, case included.
  return row_.qualifier.is_cut() ? database_.starts_with(qualifier) : qualifier == database_;
}

bool TableScan::IsWanted() const {
  // Where tables are files, "cust" finds "CUST.csv" by its name without extension, while
  // "cust.csv" is compared with the full name.
  return !is_lookup() ||
         EqualsIgnoringCase(HasExtension(wanted_) ? row_.name.view() : name(), wanted_);
}

ColumnScan::ColumnScan(OdbConnection& connection, const TableScan& table)
    : connection_(connection),
      table_(table),
      wanted_(&connection.resource),
      statement_(connection.link) {}

void ColumnScan::Start(Naming naming, std::string_view name) {
  naming_ = naming;
  wanted_ = name;
  std::string table(table_.name());
  // With the directory C:\DATA, the table CUST is asked for as C:\DATA\CUST.
  if (naming == Naming::kByPath) table = std::string(connection_.database_name) + '\\' + table;

  const char* owner = NullIfEmpty(table_.row().owner.c_str());
  const char* pattern = NullIfEmpty(wanted_.c_str());
  statement_.Close();
  Check(statement_.Map(SQLColumns(statement_.handle(), nullptr, 0, SqlText(owner), SqlLength(owner),
                                  SqlText(table.c_str()), SQL_NTS, SqlText(pattern),
                                  SqlLength(pattern))));
  Check(statement_.Bind(kOwner, row_.owner));
  Check(statement_.Bind(kTableName, row_.table));
  Check(statement_.Bind(kColumnName, row_.name));
  Check(statement_.Bind(kDataType, row_.sql_type));
  Check(statement_.Bind(kLength, row_.length));
  Check(statement_.Bind(kScale, row_.scale));
  Check(statement_.Bind(kNullable, row_.nullable));
  Check(statement_.Bind(kColumnRemarks, row_.remarks));
}

bool ColumnScan::Next() {
  while (FetchEntry(statement_, row_.name, row_.remarks)) {
    if (IsOfTable() && (!is_lookup() || EqualsIgnoringCase(row_.name.view(), wanted_))) return true;
  }
  return false;
}

bool ColumnScan::IsOfTable() const {
  // The path already names one file, so the rows are not compared with the table again.
  if (naming_ == Naming::kByPath) return true;
  const std::string_view owner = table_.row().owner.view();
  // Owners can rule a row out only when both sides have one; a source that leaves them out is
  // judged by table name alone.
  const bool owners_known = !owner.empty() && !row_.owner.view().empty();
  if (owners_known && !EqualsIgnoringCase(row_.owner.view(), owner)) return false;
  // A file is asked for without its extension, and a source may answer with either name.
  return EqualsIgnoringCase(row_.table.view(), table_.name()) ||
         EqualsIgnoringCase(row_.table.view(), table_.row().name.view());
}

}  // namespace qx::odbc
