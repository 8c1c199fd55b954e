/*
 * Lets the host walk a source's tables and, within the current table, its columns, and read
 * attributes of wherever the walk stands. Each open catalog is a session object in host memory,
 * found again from its handle at every call. The session runs one table scan and one column scan,
 * and a small state machine decides which calls are in order: a table must be current before its
 * columns can be read, and moving to the next table ends the column scan. Results go back as value
 * records, and calls out of order are refused with RC_SEQUENCE.
 */
#include "odbc/catalog.h"

#include <array>
#include <optional>
#include <string>

#include "odbc/ansi.h"
#include "odbc/catalog_scans.h"
#include "odbc/memory.h"
#include "odbc/type_maps.h"
#include "platform/ascii.h"
#include "support/kit/common_slots.h"
#include "support/numbers/digits.h"

namespace qx::odbc {
namespace {

using Naming = ColumnScan::Naming;

// The largest number that fits the two digits of the option text.
constexpr int32_t kLargestScaleOption = 99;

// Kinds other than these three, such as "SYSTEM TABLE", give 0.
uint16_t ObjectKindOf(std::string_view table_type) {
  if (EqualsIgnoringCase(table_type, "table")) return OBJECT_TABLE;
  if (EqualsIgnoringCase(table_type, "view")) return OBJECT_VIEW;
  if (EqualsIgnoringCase(table_type, "synonym")) return OBJECT_SYNONYM;
  return 0;
}

class OdbCatalogSession {
 public:
  explicit OdbCatalogSession(OdbConnection& connection)
      : connection_(connection), tables_(connection), columns_(connection, tables_) {}

  // The names are LMBCS. They are read only when a scan starts.
  int16_t NextTable(std::string_view name);
  int16_t NextColumn(std::string_view name);

  // Nothing if the attribute has no meaning where the walk stands.
  std::optional<ValueRecord> Attribute(int16_t attribute);

  int16_t Close();

 private:
  // In kAfterColumns the table is still current, so its attributes can be read but another column
  // cannot be asked for. Nothing leads out of kAfterTables: a new walk needs a new catalog.
  enum class State : uint8_t { kFresh, kAtTable, kAtColumn, kAfterColumns, kAfterTables };

  std::optional<ValueRecord> TableAttribute(int16_t attribute);
  std::optional<ValueRecord> ColumnAttribute(int16_t attribute);
  int16_t CountColumns();
  ValueRecord ScaleOption();

  ValueRecord Text(std::string_view ansi) { return TextAttribute(connection_.SetResultText(ansi)); }
  ValueRecord NoText() const { return TextAttribute({.ref = connection_.host.null_ref}); }

  OdbConnection& connection_;
  State state_ = State::kFresh;
  // Declared before the column scan, which keeps a reference to it.
  TableScan tables_;
  ColumnScan columns_;
};

int16_t OdbCatalogSession::NextTable(std::string_view name) {
  if (state_ == State::kAfterTables) connection_.Refuse(RC_SEQUENCE);
  // The column scan filters by the table scan's current row, so it has to end before that row
  // changes. A column lookup that has ended still has its cursor open, hence the second state.
  if (state_ == State::kAtColumn || state_ == State::kAfterColumns) columns_.statement().Close();
  const bool starts = state_ == State::kFresh;
  // A name of 39 bytes is looked for; one of 40 no longer fits with its NUL, becomes empty and so
  // starts a walk over all tables.
  if (starts) tables_.Start(OdbToAnsi(name, kNameFilterSize));

  // A lookup fetches only on the call that starts it. The next call falls through to the end of
  // data, even if the source has more rows that match.
  if ((starts || !tables_.is_lookup()) && tables_.Next()) {
    state_ = State::kAtTable;
    return RC_OK;
  }
  // The state is still kFresh here, so after a failed lookup the host can try another name on the
  // same catalog.
  if (starts && tables_.is_lookup()) connection_.Refuse(RC_TABLE_NOT_FOUND);
  state_ = State::kAfterTables;
  return RC_END_OF_DATA;
}

int16_t OdbCatalogSession::NextColumn(std::string_view name) {
  if (state_ == State::kAtTable) {
    columns_.Start(connection_.tables_are_files ? Naming::kByPath : Naming::kByName,
                   OdbToAnsi(name, kNameFilterSize));
  } else if (state_ != State::kAtColumn) {
    connection_.Refuse(RC_SEQUENCE);
  } else if (columns_.is_lookup()) {
    // A lookup gives one column, so the end is reported without another fetch.
    state_ = State::kAfterColumns;
    return connection_.link.Record(RC_END_OF_DATA);
  }

  if (columns_.Next()) {
    state_ = State::kAtColumn;
    return RC_OK;
  }
  // Only the first call of a lookup gets here, with the state still kAtTable, so another column of
  // the same table can be asked for.
  if (columns_.is_lookup()) connection_.Refuse(RC_COLUMN_ERROR);
  state_ = State::kAfterColumns;
  columns_.statement().Close();
  return RC_END_OF_DATA;
}

std::optional<ValueRecord> OdbCatalogSession::Attribute(int16_t attribute) {
  if (state_ == State::kFresh || state_ == State::kAfterTables) return std::nullopt;
  // Table attributes are tried first and stay available while the walk is at a column; column
  // attributes need a current column.
  const std::optional<ValueRecord> value = TableAttribute(attribute);
  return value || state_ != State::kAtColumn ? value : ColumnAttribute(attribute);
}

int16_t OdbCatalogSession::Close() {
  tables_.statement().Drop();
  return columns_.statement().Drop();
}

std::optional<ValueRecord> OdbCatalogSession::TableAttribute(int16_t attribute) {
  const TableScan::Row& table = tables_.row();
  switch (attribute) {
    case ATTRIBUTE_TABLE_NAME:
      return Text(tables_.name());
    case ATTRIBUTE_TABLE_REMARKS:
      return Text(table.remarks.view());
    case ATTRIBUTE_COLUMN_COUNT:
      return ShortAttribute(CountColumns());
    case ATTRIBUTE_TABLE_OWNER:
      // The dBASE driver reports a directory as the owner, which is not passed on as one.
      return connection_.is_dbase() ? NoText() : Text(table.owner.view());
    case ATTRIBUTE_OBJECT_KIND:
      return UShortAttribute(ObjectKindOf(table.type.view()));
    case ATTRIBUTE_TABLE_QUALIFIER:
      return Text(table.qualifier.view());
    default:
      return std::nullopt;
  }
}

std::optional<ValueRecord> OdbCatalogSession::ColumnAttribute(int16_t attribute) {
  const ColumnScan::Row& column = columns_.row();
  switch (attribute) {
    case ATTRIBUTE_COLUMN_TYPE:
      return UShortAttribute(HostTypeOf(column.sql_type.value()));
    case ATTRIBUTE_COLUMN_WIDTH:
      return UShortAttribute(static_cast<uint16_t>(column.length.value()));
    case ATTRIBUTE_COLUMN_NULLABLE:
      return UShortAttribute(static_cast<uint16_t>(column.nullable.value()));
    case ATTRIBUTE_COLUMN_NAME:
      return Text(column.name.view());
    case ATTRIBUTE_COLUMN_REMARKS:
      return column.remarks.view().empty() ? NoText() : Text(column.remarks.view());
    case ATTRIBUTE_COLUMN_OPTIONS:
      return ScaleOption();
    case ATTRIBUTE_COLUMN_SCALE:
      return ShortAttribute(static_cast<int16_t>(column.scale.value()));
    default:
      return std::nullopt;
  }
}

// On a scan of its own, since the host may be in the middle of one.
int16_t OdbCatalogSession::CountColumns() {
  // Each request for the count runs a new SQLColumns query and reads it to its end, so it costs a
  // round trip to the source.
  ColumnScan scan(connection_, tables_);
  scan.Start(connection_.is_dbase() ? Naming::kByPath : Naming::kByName, "");
  int16_t count = 0;
  while (scan.Next()) ++count;
  return count;
}

// The option text with which CREATE_TABLE would give a dBASE number the same scale.
ValueRecord OdbCatalogSession::ScaleOption() {
  const int32_t scale = columns_.row().scale.value();
  if (!connection_.is_dbase() || columns_.row().sql_type.value() != SQL_FLOAT || scale < 0 ||
      scale > kLargestScaleOption) {
    return NoText();
  }
  std::array<char, 2> digits;
  WriteDigits(scale, digits);
  return Text("SCALE=" + std::string(digits.begin(), digits.end()));
}

OdbCatalogSession& SessionAt(OdbConnection& connection, HostRef catalog) {
  auto* session = connection.memory().Lock<OdbCatalogSession>(catalog);
  // The dereference below relies on Refuse not returning.
  if (session == nullptr) connection.Refuse(RC_BAD_ARGUMENT);
  return *session;
}

}  // namespace

int16_t OdbOpenCatalog(OdbConnection& connection, HostRef& catalog) {
  // If making the session fails, the host is left with a null handle and the count of open
  // catalogs is unchanged.
  catalog = connection.host.null_ref;
  catalog = MakeInHost<OdbCatalogSession>(connection.host, connection).Release();
  ++connection.open_catalogs;
  return RC_OK;
}

int16_t OdbCatalogNextTable(OdbConnection& connection, HostRef catalog, const TableRef* table) {
  // Without a table the name is empty, which asks for all tables.
  return SessionAt(connection, catalog)
      .NextTable(table != nullptr ? connection.memory().Text(table->name) : "");
}

int16_t OdbCatalogNextColumn(OdbConnection& connection, HostRef catalog, HostRef name) {
  return SessionAt(connection, catalog).NextColumn(connection.memory().Text(name));
}

int16_t OdbGetCatalogAttribute(OdbConnection& connection, HostRef catalog, int16_t attribute,
                               ValueRecord& value) {
  const std::optional<ValueRecord> found = SessionAt(connection, catalog).Attribute(attribute);
  if (!found) connection.Refuse(RC_SEQUENCE);
  value = *found;
  return RC_OK;
}

int16_t OdbCloseCatalog(OdbConnection& connection, HostRef catalog) {
  // The code is taken first, because the next line takes the session back from the host and ends
  // it.
  const int16_t code = SessionAt(connection, catalog).Close();
  HostBox<OdbCatalogSession>::Take(connection.host, catalog);
  --connection.open_catalogs;
  return code;
}

}  // namespace qx::odbc
