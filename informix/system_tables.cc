/*
 * Reads table and column rows from Informix's catalog through ESQL cursors, and tells the two
 * engines apart by probing for a column. Each query binds a descriptor that points at local
 * variables: a fetch overwrites them, and the loop then copies them into the caller's vector.
 * Tables are counted first, and that count both sizes the vector and limits the fetch. Columns are
 * read afterwards, from the id and column count of a table row.
 */
#include "informix/system_tables.h"

#include <span>

#include "informix/access.h"
#include "informix/failure.h"
#include "informix/types.h"
#include "platform/ascii.h"
#include "sqlgen/informix_dialect.h"

namespace qx::informix {
namespace {

constexpr int16_t kDateTimeWidth = 26;
constexpr int16_t kIntervalWidth = 21;

// The overload picks the type code that fits the variable. The result keeps its address, so the
// variable must outlive every fetch into it.
EsqlColumn Into(int16_t& number) { return {CSHORTTYPE, sizeof number, &number}; }
EsqlColumn Into(int32_t& number) { return {CLONGTYPE, sizeof number, &number}; }
EsqlColumn Into(std::span<char> text) {
  return {CCHARTYPE, static_cast<int32_t>(text.size()), text.data()};
}

EsqlDescriptor DescriptorOf(std::span<EsqlColumn> columns) {
  return {static_cast<int16_t>(columns.size()), columns.data()};
}

// Cuts the text in place at its last character that is not padding. Only the start is handed on,
// so the text must already end in a NUL.
void DropPadding(std::span<char> text) { text[TrimEnd(text.data()).size()] = '\0'; }

// A filter as a condition with host values.
struct Condition {
  std::string text;
  // Borrowed from the strings given to ConditionOf, which must live until the statement has been
  // opened.
  std::array<const char*, 2> values = {};
  int16_t count = 0;
};

Condition ConditionOf(const std::string& owner, const std::string& name) {
  if (owner.empty() && name.empty()) return {};
  if (owner.empty()) return {"tabname = ?", {name.c_str()}, 1};
  if (name.empty()) return {"owner = ?", {owner.c_str()}, 1};
  return {"owner = ? and tabname = ?", {owner.c_str(), name.c_str()}, 2};
}

int32_t IfxEsqlCountTables(const Condition& condition) {
  const std::string text = " select count ( * ) from systables where " +
                           (condition.count > 0 ? condition.text : "tabname != ' VERSION '");
  int32_t count = 0;
  EsqlColumn columns[] = {Into(count)};
  const EsqlDescriptor into = DescriptorOf(columns);
  WIQSLCT(text.c_str(), condition.count, condition.values.data(), &into);
  return CheckOutcome(SQLCODE_NOT_FOUND) == SQLCODE_OK ? count : 0;
}

// The name comes by value, so trimming it leaves the caller's fetch buffer alone.
ColumnRow ColumnOf(std::array<char, kNameSize> name, int16_t coltype, uint16_t collength) {
  DropPadding(name);
  // The catalog adds SQLNONULL to the type code of a NOT NULL column: SQLINT + SQLNONULL is an
  // INTEGER that refuses nulls. The flag must come off before the type is looked up.
  const bool not_null = coltype >= SQLNONULL;
  const auto type = static_cast<int16_t>(not_null ? coltype - SQLNONULL : coltype);
  const std::optional<uint8_t> value_type = CatalogTypeOf(type);
  // This relies on Fail not returning, because the value type is read right below.
  if (!value_type) Fail(RC_BAD_FIELD_TYPE, RC_DATABASE_ERROR);

  // The width starts as the raw collength, and the branches below replace it for types that pack
  // several numbers into it.
  ColumnRow row = {name, *value_type, not_null, static_cast<int16_t>(collength)};
  if (type == SQLDECIMAL || type == SQLMONEY) {
    // A DECIMAL(8,2) gets width 8 and scale 2.
    row.width = static_cast<int16_t>(EsqlPrecisionOf(collength));
    row.scale = static_cast<int16_t>(EsqlScaleOf(collength));
  } else if (type == SQLDTIME || type == SQLINTERVAL) {
    row.width = type == SQLDTIME ? kDateTimeWidth : kIntervalWidth;
    // The cast keeps the low byte, which holds the two fields: DAY TO SECOND, fields 4 and 10,
    // gives 4 * 16 + 10 = 74.
    row.fields = static_cast<uint8_t>(
        EsqlQualifier(0, EsqlFirstFieldOf(collength), EsqlLastFieldOf(collength)));
  } else if (type == SQLVCHAR) {
    row.width = static_cast<int16_t>(EsqlLongestOf(collength));
  }
  return row;
}

}  // namespace

void IfxEsqlReadTables(const TableFilter& filter, std::pmr::vector<TableRow>& tables) {
  const std::string name = AsciiLower(filter.name);
  const Condition condition = ConditionOf(filter.owner, name);
  const int32_t count = IfxEsqlCountTables(condition);
  tables.clear();
  if (count <= 0) return;
  tables.reserve(count);

  const std::string text = "Select tabname, owner, ncols, tabtype, tabid from systables where " +
                           (condition.count > 0 ? condition.text : "tabname != ' VERSION'");
  EsqlStatement statement("TABCURS", text.c_str());
  statement.Open(condition.count, condition.values.data());
  TableRow row = {};
  EsqlColumn columns[] = {Into(row.name), Into(row.owner), Into(row.column_count), Into(row.kind),
                          Into(row.id)};
  // Stopping at the count keeps the vector within its reserve even if tables were added since they
  // were counted.
  while (std::ssize(tables) < count && statement.Fetch(DescriptorOf(columns))) {
    DropPadding(row.name);
    DropPadding(row.owner);
    tables.push_back(row);
  }
}

void IfxEsqlReadColumns(const TableRow& table, std::pmr::vector<ColumnRow>& columns) {
  EsqlStatement statement("COLCURS",
                          "Select colname, coltype, collength from syscolumns where tabid = ? ");
  const std::string id = std::to_string(table.id);
  const char* const values[] = {id.c_str()};
  statement.Open(1, values);
  std::array<char, kNameSize> name = {};
  int16_t coltype = 0;
  int16_t collength = 0;
  EsqlColumn into[] = {Into(name), Into(coltype), Into(collength)};
  for (int read = 0; read < table.column_count && statement.Fetch(DescriptorOf(into)); ++read) {
    // The length is fetched as a signed number: 40000 arrives as -25536, and the cast restores it
    // before it is taken apart.
    columns.push_back(ColumnOf(name, coltype, static_cast<uint16_t>(collength)));
  }
}

// Only OnLine's systables has the column partnum.
char IfxQueryEngineType() {
  try {
    EsqlStatement statement("ENGCURS", "Select partnum from systables");
    statement.Open();
    int32_t partnum = 0;
    EsqlColumn into[] = {Into(partnum)};
    if (statement.Fetch(DescriptorOf(into))) return sqlgen::InformixDialect::kOnLineEngine;
  } catch (const Failure& failure) {
    // Another failure is not passed on as it is. It ends in the general failure below, as does a
    // catalog without rows.
    if (failure.status == SQLCODE_NO_COLUMN) return sqlgen::InformixDialect::kStandardEngine;
  }
  Fail(kBadCursorOrEngine, RC_DATABASE_ERROR);
}

}  // namespace qx::informix
