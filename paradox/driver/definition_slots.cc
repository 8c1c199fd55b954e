// Creating and dropping tables.

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "paradox/driver/slots.h"
#include "paradox/driver/table_definition.h"
#include "paradox/driver/table_files.h"
#include "paradox/driver/types.h"

namespace qx::paradox {
namespace {

constexpr size_t kLongestOptions = 255;
constexpr int kOptionsRead = 2;
constexpr int kMostColumns = 255;

constexpr std::pair<StartText, PxSortOrder> kSortOrderNames[] = {
    {StartText::kSortAscii, kPxSortAscii},
    {StartText::kSortIntl, kPxSortIntl},
    {StartText::kSortNordan, kPxSortNordan},
    {StartText::kSortSwedfin, kPxSortSwedfin},
};

struct TableOptions {
  int version = kPxVersion35;
  std::string sort_order;  // Empty if none is named.
};

// The text is a list with commas, such as "VER4.0,intl".
bool PdxParseTableOptions(PdxStatusFrame& frame, std::string_view text, TableOptions& options) {
  for (int i = 0; i < kOptionsRead && !text.empty(); ++i) {
    const std::string_view item = text.substr(0, text.find(','));
    text.remove_prefix(std::min(item.size() + 1, text.size()));
    if (StartsWithIgnoringCase(item, "VER3.5")) {
      options.version = kPxVersion35;
    } else if (StartsWithIgnoringCase(item, "VER4.0")) {
      options.version = kPxVersion40;
    } else if (StartsWithIgnoringCase(item, "VER")) {
      return frame.Fail(PdxStatus::kBadFormatOption, item);
    } else {
      options.sort_order = item;
    }
  }
  return true;
}

bool ApplyOptions(DatabaseCall& call, const TableOptions& options, TableDefinition& definition) {
  definition.version = options.version;
  if (options.sort_order.empty()) return true;
  for (const auto& [name, order] : kSortOrderNames) {
    if (EqualsIgnoringCase(options.sort_order, call.db.driver.messages.PdxGetText(name))) {
      definition.sort_order = order;
      return true;
    }
  }
  return call.frame.Fail(PdxStatus::kBadSortOrder, options.sort_order);
}

// The engine would empty whatever has the name.
bool CheckNameIsFree(PdxStatusFrame& frame, const TableSite& site) {
  constexpr uint8_t kMask = platform::kAttributeHidden | platform::kAttributeDirectory;
  PxFindRecord found;
  return PxFindFirstFile(site.FileName(), kMask, found) != 0 ||
         frame.Fail(PdxStatus::kTableExists, site.FileName());
}

bool AddField(DatabaseCall& call, const ColumnDefinition& column, std::vector<NewField>& fields) {
  const HostMemory memory = call.frame.memory();
  NativeText name =
      call.db.converter.ToNative(memory.Lock<const char>(column.name), kLongestColumnName);
  if (!name.complete || name.text.empty()) {
    return call.frame.FailWithLmbcs(PdxStatus::kBadColumnName, memory.Text(column.name));
  }
  const auto has_name = [&](const NewField& field) {
    return EqualsIgnoringCase(field.name, name.text);
  };
  if (std::ranges::any_of(fields, has_name)) {
    return call.frame.FailWithLmbcs(PdxStatus::kDuplicateColumn, memory.Text(column.name));
  }
  fields.push_back({std::move(name.text), column.type, static_cast<uint16_t>(column.width)});
  return true;
}

}  // namespace

bool CreateTable(DatabaseCall& call, const TableRef& table, int16_t column_count,
                 HostRef definitions, HostRef options) {
  PdxStatusFrame& frame = call.frame;
  const std::optional<std::string> option_text = ConvertName(
      frame, call.db.driver.converter(), frame.memory().Lock<const char>(options), kLongestOptions);
  TableOptions chosen;
  TableDefinition definition;
  if (!option_text || !PdxParseTableOptions(frame, *option_text, chosen) ||
      !ApplyOptions(call, chosen, definition)) {
    return false;
  }
  if (column_count < 1 || column_count > kMostColumns) {
    return frame.Fail(PdxStatus::kBadColumnCount, std::to_string(column_count));
  }
  const auto columns = frame.memory().Array<const ColumnDefinition>(definitions, column_count);
  if (columns.empty()) return frame.Fail(PdxStatus::kBadArgument, "the columns are missing");
  const std::optional<TableSite> site = call.db.FindSite(frame, table.name);
  if (!site || !CheckNameIsFree(frame, *site)) return false;

  for (const ColumnDefinition& column : columns) {
    if (!AddField(call, column, definition.fields)) return false;
  }
  if (!chosen.sort_order.empty() &&
      std::ranges::none_of(columns, IsKeyType, &ColumnDefinition::type)) {
    return frame.Fail(PdxStatus::kBadSortOrder, chosen.sort_order);
  }
  return PdxCreateEngineTable(frame, *site, definition, call.db.converter);
}

bool DropTable(DatabaseCall& call, const TableRef& table) {
  const std::optional<TableSite> site = call.db.FindSite(call.frame, table.name, kLongestFileName,
                                                         PdxDatabaseState::BadName::kShowsPath);
  return site && PdxDeleteTableFiles(call.frame, *site);
}

}  // namespace qx::paradox
