/*
 * Walks the driver's catalog with a scan that is opened, moved to a table or column, asked for the
 * attributes of that entry, and closed. The two listing functions run such a scan from start to
 * end and collect the entries in a vector. Failures travel as result codes, and a null scan_ means
 * that no scan is open.
 */
#include "standins/host/catalog.h"

#include <type_traits>
#include <utility>

namespace qx::host {
namespace {

// Reads attributes into fields, and stops at the first failure.
class AttributeReader {
 public:
  explicit AttributeReader(Catalog& catalog) : catalog_(catalog) {}

  template <typename Field>
  void Read(int16_t attribute, Field& field) {
    Value value;
    // After one failure later reads skip the driver but still overwrite their fields from a fresh
    // Value, so an entry counts only if code() is RC_OK at the end.
    if (code_ == RC_OK) code_ = catalog_.Get(attribute, value);
    if constexpr (std::is_same_v<Field, std::string>) {
      field = std::move(value.bytes);
    } else {
      // Goes through 32 bits before the field's own width: -2 stays -2 in an int16_t, and nonzero
      // becomes true in a bool.
      field = static_cast<Field>(static_cast<int32_t>(value.number));
    }
  }

  int16_t code() const { return code_; }

 private:
  Catalog& catalog_;
  int16_t code_ = RC_OK;
};

void ReadEntry(AttributeReader& reader, TableInfo& table) {
  reader.Read(ATTRIBUTE_TABLE_NAME, table.name);
  reader.Read(ATTRIBUTE_TABLE_OWNER, table.owner);
  reader.Read(ATTRIBUTE_OBJECT_KIND, table.kind);
}

void ReadEntry(AttributeReader& reader, ColumnInfo& column) {
  reader.Read(ATTRIBUTE_COLUMN_NAME, column.name);
  reader.Read(ATTRIBUTE_COLUMN_TYPE, column.type);
  reader.Read(ATTRIBUTE_COLUMN_WIDTH, column.width);
  reader.Read(ATTRIBUTE_COLUMN_SCALE, column.scale);
  reader.Read(ATTRIBUTE_COLUMN_NULLABLE, column.nullable);
}

// `next` moves the scan, so one loop serves tables and columns. An entry is added only when all
// its attributes were read; after a failure the entries before it stay in the vector.
template <typename Entry>
int16_t ReadEntries(Catalog& catalog, int16_t (Catalog::*next)(), std::vector<Entry>& entries) {
  int16_t code = RC_OK;
  while ((code = (catalog.*next)()) == RC_OK) {
    AttributeReader reader(catalog);
    Entry entry;
    ReadEntry(reader, entry);
    if (reader.code() != RC_OK) return reader.code();
    entries.push_back(std::move(entry));
  }
  return EndIsOk(code);
}

}  // namespace

int16_t ListTables(Database& db, std::vector<TableInfo>& tables) {
  tables.clear();
  Catalog catalog(db);
  int16_t code = catalog.Open();
  if (code == RC_OK) code = ReadEntries(catalog, &Catalog::NextTable, tables);
  return db.driver().Finally(code, [&] { return catalog.Close(); });
}

int16_t ListColumns(Database& db, const Table& table, std::vector<ColumnInfo>& columns) {
  columns.clear();
  Catalog catalog(db);
  int16_t code = catalog.Open();
  // Must come before the columns are read, since NextColumn names no table and relies on where the
  // scan stands.
  if (code == RC_OK) code = catalog.FindTable(table);
  if (code == RC_OK) code = ReadEntries(catalog, &Catalog::NextColumn, columns);
  return db.driver().Finally(code, [&] { return catalog.Close(); });
}

int16_t Catalog::Open() {
  int16_t code = Close();
  if (code == RC_OK) code = db_.Call(&DatabaseOpTable::OPEN_CATALOG, &scan_);
  // Drops whatever a failed open left in scan_, so that Close does not hand it to the driver.
  if (code != RC_OK) scan_ = request_.null();
  return code;
}

int16_t Catalog::Close() {
  if (scan_ == request_.null()) return RC_OK;
  // scan_ is emptied before the driver is called, so the destructor does not close the same scan
  // again after a failure. request_ is cleared only afterwards, which keeps the arguments of
  // FindTable and FindColumn as long as the scan.
  const int16_t code =
      db_.Call(&DatabaseOpTable::CLOSE_CATALOG, std::exchange(scan_, request_.null()));
  request_.Clear();
  return code;
}

int16_t Catalog::FindTable(const Table& table) {
  return db_.Call(&DatabaseOpTable::CATALOG_NEXT_TABLE, scan_, request_.Ref(table));
}

int16_t Catalog::NextColumn() {
  return db_.Call(&DatabaseOpTable::CATALOG_NEXT_COLUMN, scan_, request_.null());
}

int16_t Catalog::FindColumn(std::string_view name) {
  return db_.Call(&DatabaseOpTable::CATALOG_NEXT_COLUMN, scan_, request_.Text(name));
}

int16_t Catalog::Get(int16_t attribute, Value& value) {
  ValueRecord record = {};
  const int16_t code = db_.Call(&DatabaseOpTable::GET_CATALOG_ATTRIBUTE, scan_, attribute, &record);
  // On failure `value` is left untouched.
  if (code == RC_OK) value = ValueView(db_.memory(), record).ToValue();
  return code;
}

}  // namespace qx::host
