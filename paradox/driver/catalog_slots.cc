// Walking the tables of a database and their columns. A table is held from the first question about
// its columns until the scan moves on.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "paradox/driver/block_kinds.h"
#include "paradox/driver/format.h"
#include "paradox/driver/slots.h"
#include "paradox/driver/types.h"
#include "support/kit/common_slots.h"

namespace qx::paradox {
namespace {

constexpr size_t kLongestSoughtColumn = 260;
constexpr size_t kLongestDescription = 511;

CatalogBlock* FindScan(DatabaseCall& call, HostRef catalog) {
  CatalogBlock* scan = call.db.catalogs.Find(catalog);
  if (scan == nullptr) call.frame.Fail(PdxStatus::kBadArgument, "there is no such catalog scan");
  return scan;
}

bool HoldTable(DatabaseCall& call, CatalogBlock& scan) {
  if (scan.table->is_open()) return true;
  if (scan.table_name.empty()) return call.frame.Fail(PdxStatus::kTableNotFound, "none is current");
  return scan.table.Open(call.frame, call.db.SiteOf(scan.table_name), OpenFor::kReading);
}

// Only the first call of a scan starts a search; any later one goes on with it.
bool FindTable(DatabaseCall& call, CatalogBlock& scan, const TableRef* table) {
  const bool is_first_call = std::exchange(scan.is_first_call, false);
  if (!is_first_call) return PxFindNextFile(scan.search) == 0;
  if (table == nullptr) {
    return PxFindFirstFile(std::string(call.db.directory) + "*.DB", 0, scan.search) == 0;
  }
  const std::optional<TableSite> site = call.db.FindSite(call.frame, table->name, kLongestFileName,
                                                         PdxDatabaseState::BadName::kShowsPath);
  return site && PxFindFirstFile(site->FileName(), 0, scan.search) == 0;
}

std::string DescribeType(const PdxDriverState& driver, const PdxField& field) {
  std::string description = PdxFormatText(
      kLongestDescription, driver.LmbcsText(FindFieldKind(field.type)->description), {field.width});
  if (!IsKeyType(field.type)) return description;
  return driver.LmbcsText(StartText::kKeyDescription) + ' ' + description;
}

ValueRecord ResultText(DatabaseCall& call, std::string_view lmbcs) {
  return TextAttribute(call.db.PdxSetResultText(call.frame, lmbcs));
}

bool GetFieldAttribute(DatabaseCall& call, CatalogBlock& scan, int16_t attribute,
                       ValueRecord& value) {
  if (!scan.table->is_open() || scan.column < 0 ||
      scan.column >= std::ssize(scan.table->fields())) {
    return call.frame.Fail(PdxStatus::kBadArgument, "no column is current");
  }
  const PdxField& field = scan.table->fields()[scan.column];
  if (attribute == ATTRIBUTE_COLUMN_NAME) {
    value = ResultText(call, call.db.converter.ToLmbcs(field.name));
    return true;
  }
  if (!scan.table->CheckKind(call.frame, field)) return false;
  if (attribute == ATTRIBUTE_COLUMN_REMARKS) {
    value = ResultText(call, DescribeType(call.db.driver, field));
  } else {
    value = UShortAttribute(attribute == ATTRIBUTE_COLUMN_TYPE ? field.type : field.width);
  }
  return true;
}

}  // namespace

bool OpenCatalog(DatabaseCall& call, HostRef& catalog) {
  const HostServices& host = call.frame.host();
  catalog = host.null_ref;
  catalog = call.db.catalogs.Add(
      HostBox<CatalogBlock>::MakeOfKind(host, kDatabaseKind, host, &call.db.driver.memory));
  return true;
}

bool CatalogNextTable(DatabaseCall& call, HostRef catalog, const TableRef* table) {
  CatalogBlock* scan = FindScan(call, catalog);
  if (scan == nullptr) return false;
  scan->column = -1;
  if (!scan->table.Close(call.frame)) return false;

  const bool found = FindTable(call, *scan, table);
  if (!found || table != nullptr) PxEndFindFile(scan->search);
  if (found) {
    const std::string_view file_name = scan->search.name;
    scan->table_name = file_name.substr(0, file_name.find('.'));
    return true;
  }
  if (table == nullptr) return call.frame.Fail(PdxStatus::kEndOfData);
  return call.frame.FailWithLmbcs(PdxStatus::kTableNotFound, call.frame.memory().Text(table->name));
}

bool CatalogNextColumn(DatabaseCall& call, HostRef catalog, HostRef name) {
  CatalogBlock* scan = FindScan(call, catalog);
  if (scan == nullptr || !HoldTable(call, *scan)) return false;
  const auto end = static_cast<int>(scan->table->fields().size());
  if (const char* lmbcs = call.frame.memory().Lock<const char>(name)) {
    const std::optional<std::string> native =
        ConvertName(call.frame, call.db.converter, lmbcs, kLongestSoughtColumn);
    if (!native) return false;
    const PdxField* field = scan->table->FindField(*native);
    scan->column = field != nullptr ? field->index : end;
  } else {
    scan->column = std::min(scan->column + 1, end);
  }
  return scan->column < end || call.frame.Fail(PdxStatus::kEndOfData);
}

bool GetCatalogAttribute(DatabaseCall& call, HostRef catalog, int16_t attribute,
                         ValueRecord& value) {
  CatalogBlock* scan = FindScan(call, catalog);
  if (scan == nullptr) return false;
  value.is_null = 0;
  switch (attribute) {
    case ATTRIBUTE_TABLE_NAME:
      value = ResultText(call, call.db.driver.converter().ToLmbcs(scan->table_name));
      return true;
    case ATTRIBUTE_TABLE_REMARKS:
      value = ResultText(call, "");
      return true;
    case ATTRIBUTE_COLUMN_COUNT:
      if (!HoldTable(call, *scan)) return false;
      value = ShortAttribute(static_cast<int16_t>(scan->table->fields().size()));
      return true;
    case ATTRIBUTE_COLUMN_TYPE:
    case ATTRIBUTE_COLUMN_WIDTH:
    case ATTRIBUTE_COLUMN_NAME:
    case ATTRIBUTE_COLUMN_REMARKS:
      return GetFieldAttribute(call, *scan, attribute, value);
    case ATTRIBUTE_COLUMN_NULLABLE:
      value = UShortAttribute(0);
      return true;
    case ATTRIBUTE_COLUMN_SCALE:
      value = ShortAttribute(0);
      return true;
    case ATTRIBUTE_OBJECT_KIND:
      value = UShortAttribute(OBJECT_TABLE);
      return true;
    case ATTRIBUTE_TABLE_OWNER:
    case ATTRIBUTE_TABLE_QUALIFIER:
    case ATTRIBUTE_COLUMN_OPTIONS:
      value = TextAttribute({.ref = call.frame.memory().null()});
      return true;
    default:
      return call.frame.Fail(PdxStatus::kBadArgument,
                             "there is no catalog attribute " + std::to_string(attribute));
  }
}

bool CloseCatalog(DatabaseCall& call, HostRef catalog) {
  call.db.driver.rows_processed = 0;
  if (FindScan(call, catalog) != nullptr) call.db.CloseCatalog(call.frame, catalog);
  return call.frame.ok();
}

}  // namespace qx::paradox
