/*
 * Writes a worksheet to the log in two forms. XlLogWorksheet gives the structure: the ranges, then
 * the sheets and the numbers of their columns. XlReportCells gives the contents: it first indexes
 * the range names by where they start, then goes through sheets, columns and rows in ascending
 * order and prints each cell under the name found for its place, if there is one.
 */
#include "translator/worksheet/listing.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "translator/base/text.h"

namespace qx::translator {
namespace {

constexpr std::string_view kCellLine = "%-8s   %s";

// The report's spacing lines hold a line end of their own, so each stands for two.
std::string ReportLineEnd() { return XlAnsiToLmbcs("\r\n"); }

// The first name that starts at each row and column, on whatever sheet.
using NamesByStart = std::map<std::pair<uint16_t, uint8_t>, std::string_view>;

// An earlier name stays in place when a second one starts at the same point. The views point into
// `names`, which must outlive the index.
NamesByStart IndexByStart(const NamedRanges& names) {
  NamesByStart index;
  for (const RangeRecord& range : names.all()) {
    index.try_emplace({range.start.row, range.start.column}, range.name);
  }
  return index;
}

void XlLogRange(const RangeRecord& range, Reporter& reporter) {
  // A start is shown for all types but kUnresolved, an end only for kRange, so a single cell is
  // logged with the end "none".
  const bool has_start = range.type != RangeType::kUnresolved;
  const bool has_end = range.type == RangeType::kRange;
  reporter.XlLogFormat("Name (%s)  Type (%d)  Start(%s) .. End(%s)",
                       {range.name, static_cast<int>(range.type),
                        has_start ? XlCellAddressText(range.start) : "none",
                        has_end ? XlCellAddressText(range.end) : "none"});
}

void XlLogSheet(uint8_t number, const CellStore::SheetNode& sheet, Reporter& reporter) {
  reporter.XlLogText("");
  reporter.XlLogFormat("Sheet - %d", {number});
  for (const auto& [column, cells] : sheet) reporter.XlLogFormat("Column %d", {column});
}

void ReportSheetHeading(uint8_t sheet, Reporter& reporter) {
  reporter.XlLogFormat("**** %s - %s ****%s",
                       {XlMessageText(Message::kSheet), XlColumnLetters(sheet), ReportLineEnd()});
  reporter.XlLogFormat(kCellLine, {XlMessageText(Message::kAddressHeading),
                                   XlMessageText(Message::kContentsHeading)});
  reporter.XlLogText(std::string(kLogRuleLength, '-'));
}

void ReportColumn(const CellStore::ColumnNode& cells, const NamesByStart& names,
                  Reporter& reporter) {
  std::optional<int> previous_row;
  for (const auto& [row, cell] : cells) {
    // A gap in the rows leaves a space: for rows 3, 4 and 7 it comes before 7. The first cell has
    // no previous row and gets none.
    if (previous_row && *previous_row + 1 != row) reporter.XlLogText(ReportLineEnd());
    previous_row = row;
    if (const auto name = names.find({row, cell.address.column}); name != names.end()) {
      reporter.XlLogText(XlMessageText(Message::kRangeName, {name->second}));
    }
    reporter.XlLogFormat(kCellLine, {XlCellAddressText(cell.address), cell.text});
    // The new text goes under the old with the address left blank; an empty one is not printed.
    if (cell.new_text && !cell.new_text->empty()) {
      reporter.XlLogFormat(kCellLine, {"", *cell.new_text});
    }
  }
  reporter.XlLogText(ReportLineEnd());
}

}  // namespace

void XlLogWorksheet(const Worksheet& worksheet, Reporter& reporter) {
  reporter.XlLogText("");
  reporter.XlLogText("Activate Ranges");
  for (const RangeRecord& range : worksheet.activate_ranges) XlLogRange(range, reporter);
  reporter.XlLogText("");
  reporter.XlLogText("Named Ranges");
  for (const RangeRecord& range : worksheet.names.all()) XlLogRange(range, reporter);
  reporter.XlLogText("Cells");
  for (const auto& [number, sheet] : worksheet.cells.sheets()) XlLogSheet(number, sheet, reporter);
}

void XlReportCells(const Worksheet& worksheet, Reporter& reporter, const CancelCheck& cancelled) {
  const NamesByStart names = IndexByStart(worksheet.names);
  for (const auto& [number, sheet] : worksheet.cells.sheets()) {
    ReportSheetHeading(number, reporter);
    for (const auto& [column, cells] : sheet) {
      // Asked once per column, so a column that has been started is finished, and what was logged
      // stays.
      if (cancelled()) return;
      ReportColumn(cells, names, reporter);
    }
  }
}

}  // namespace qx::translator
