// Range texts, and reading and rewriting worksheet files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/translator/common/recording.h"
#include "tests/translator/common/worksheet_builder.h"
#include "translator/worksheet/listing.h"
#include "translator/worksheet/worksheet_file.h"

namespace qx::translator {
namespace {

using namespace std::string_literals;
using test::At;
using test::WorksheetBuilder;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Read unwraps the result at once, so it suits only files that must be accepted;
// OtherFilesAreRefused calls XlReadWorksheet itself. What goes through the reporter is kept in
// boxes and LogLines().
class Worksheets : public ::testing::Test, public test::Recording {
 protected:
  Worksheet Read(const std::string& file) { return XlReadWorksheet(file, reporter).value(); }
};

// Puts a range into one string, so that a single comparison covers its kind and its addresses.
std::string Describe(const std::optional<RangeRecord>& range) {
  if (!range) return "nothing";
  if (range->type == RangeType::kUnresolved) return "name " + range->name;
  if (range->type == RangeType::kCell) return XlCellAddressText(range->start);
  return XlCellAddressText(range->start) + " to " + XlCellAddressText(range->end);
}

TEST_F(Worksheets, RangeTextsAreCellsRangesOrNames) {
  // Column IV is the 256th (9 * 26 + 22) and 8192 the last row, so IW1 and A12345 are no cells and
  // become names. Once dots divide the text, a malformed end yields nothing instead of a name. A
  // long name keeps its first 15 characters.
  const std::pair<const char*, const char*> cases[] = {
      {"aa7", "A:AA7"},
      {"C:IV8192", "C:IV8192"},
      {"\x10\x82\x61\x10\x82\x52", "A:B3"},  // In full pitch.
      {"A1..B5", "A:A1 to A:B5"},
      {"A1.B:B5", "A:A1 to B:B5"},
      {"A1..B", "nothing"},
      {"A1..B5X", "nothing"},
      {"B:C", "name B:C"},
      {"A1X", "name A1X"},
      {"A12345", "name A12345"},
      {"IW1", "name IW1"},
      {"ZZ:A1", "name ZZ:A1"},
      {"Q0", "name Q0"},
      {"SALES_OF_THE_LAST_YEAR", "name SALES_OF_THE_LA"}};
  for (const auto& [text, meaning] : cases) EXPECT_EQ(Describe(XlParseRangeText(text)), meaning);
}

TEST_F(Worksheets, FieldsAreReadFromTheirPlacesInBothLayouts) {
  // A name fills 16 bytes, here 3 letters and 13 NULs. The literals with NULs inside need their s
  // suffix, as a plain one would be cut at the first NUL.
  const std::string name = "Top"s + std::string(13, '\0');
  // In this layout a cell has its column and then its row, two bytes each with the low one first,
  // both counted from 0: 1 and 2 make B3.
  Worksheet wk1 = Read(WorksheetBuilder(WorksheetVersion::kWk1)
                           .Record(0x0F, "\xFF\1\0\2\0^Hello\0"s)
                           .Record(0x33, "\xFF\1\0\3\0sum\0"s)
                           .Record(0x47, name + "\1\0\2\0\3\0\4\0\1\0"s)
                           .Build());
  // Here the row comes first in two bytes, then one byte for the sheet and one for the column: 2,
  // 0 and 1 are again B3.
  Worksheet wk3 = Read(WorksheetBuilder()
                           .Record(0x16, "\2\0\0\1^Hello\0"s)
                           .Record(0x1A, "\3\0\0\1sum\0"s)
                           .Record(0x09, "\0\0"s + name + "\2\0\0\1\4\0\0\3"s)
                           .Build());
  for (Worksheet* worksheet : {&wk1, &wk3}) {
    EXPECT_EQ(worksheet->cells.XlFindCell(At("B3"))->text, "Hello");
    EXPECT_EQ(worksheet->cells.XlFindCell(At("B3"))->prefix, '^');
    EXPECT_EQ(worksheet->cells.XlFindCell(At("B4"))->text, "sum");
    EXPECT_EQ(Describe(*worksheet->names.Find("TOP")), "A:B3 to A:D5");
  }
}

TEST_F(Worksheets, ARepeatedNameTakesTheLaterAddressesAndAFlaggedOneHasNone) {
  // The zero bytes after "Gone" would read as A:A1 if the 1 in front did not flag the name. "GO"
  // matches "Go" and changes its addresses in place, so two names remain in their first order.
  const Worksheet worksheet = Read(WorksheetBuilder()
                                       .Name("Go", "A1")
                                       .Record(WK3_RANGE_NAME, "\1\0Gone"s + std::string(20, '\0'))
                                       .Name("GO", "B:C3")
                                       .Build());
  ASSERT_EQ(worksheet.names.all().size(), 2U);
  EXPECT_EQ(worksheet.names.all()[0].start, At("B:C3"));
  EXPECT_EQ(worksheet.names.all()[1].start, kUnresolvedAddress);
}

TEST_F(Worksheets, NamesInAWk1FileThatDifferBeyondAsciiAreTwoNames) {
  for (const WorksheetVersion version : {WorksheetVersion::kWk1, WorksheetVersion::kWk1Cp932}) {
    const Worksheet worksheet =
        Read(WorksheetBuilder(version).Name("a\xB1", "A1").Name("a\xB2", "B1").Build());
    // ASCII letters match in either case, but the bytes 0xB1 and 0xB2 must match exactly, or the
    // second name would take over the first.
    EXPECT_EQ(worksheet.names.Find("A\xB1")->start, At("A1"));
    EXPECT_EQ(worksheet.names.Find("A\xB2")->start, At("B1"));
  }
}

TEST_F(Worksheets, OnlyTheStoredRecordOfALabelIsRewritten) {
  // Input and expected output come from the same builder calls and differ only in two labels. The
  // other records have to survive a rewrite byte for byte, down to a last header that claims 64
  // bytes where 9 follow.
  const auto build = [](const char* first, const char* second) {
    return WorksheetBuilder()
               .Label(At("B1"), first, "after the terminator")
               .Label("B1", "duplicate")
               .StringFormula("C1", "formula")
               .Label("D1", std::string(3000, 'x'))
               .Record(WK3_LABEL, "\0\0\0"s)
               .Record(WK3_LABEL, "\0\0\0\4'unterminated"s)
               .Record(WK3_RANGE_NAME, "\0\0short"s)
               .Label("A1", second)
               .Build() +
           "\x16\0\x40\0cut short"s;
  };
  const std::string file = build("short", "rather long");
  Worksheet worksheet = Read(file);
  EXPECT_THAT(boxes, ElementsAre("Duplicate cell in worksheet"));
  EXPECT_THAT(LogLines(), ElementsAre(boxes[0], "Worksheet record too large"));
  EXPECT_EQ(worksheet.cells.XlFindCell(At("E1")), nullptr);
  EXPECT_THAT(worksheet.names.all(), IsEmpty());

  // All four cells get a new text, yet only A1 and the first label of B1 change in the file. The
  // formula's text in C1 and the 3000 characters of D1 stay as they were.
  for (const char* cell : {"A1", "B1", "C1", "D1"}) {
    worksheet.cells.XlFindCell(At(cell))->new_text = "new text";
  }
  EXPECT_EQ(XlWriteWorksheet(file, worksheet.cells), build("new text", "new text"));
}

TEST_F(Worksheets, OtherFilesAreRefused) {
  const std::string no_worksheet = "Input file is not .WK1 or .WK3";
  const std::string password = "File is password protected";
  // The short headers hold a record type, a length and a version, two bytes each with the low one
  // first, and the first few spoil one of these at a time. The length 0x0801 is 2049, exactly the
  // 2 + 2047 bytes that follow, so that file is refused for the length itself and not for being
  // cut off.
  const std::pair<std::string, std::string> cases[] = {
      {"", no_worksheet},
      {"\1\0\2\0\x06\x04"s, no_worksheet},
      {"\0\0\1\0\x06\x04"s, no_worksheet},
      {"\0\0\3\0\x06\x04"s, no_worksheet},
      {"\0\0\2\0\x04\x04"s, no_worksheet},
      {"\0\0\x10\0\0\x10"s + std::string(14, '\0'), no_worksheet},  // It ends before its group.
      {"\0\0\1\x08\x06\x04"s + std::string(2047, '\0'), no_worksheet},
      {"\0\0\2\0\2\0"s, password},
      {"\0\0\2\0\x4B\0"s, password},
      {WorksheetBuilder(WorksheetVersion::kWk1).Password().Build(), password}};
  for (const auto& [file, message] : cases) {
    // Boxes pile up from call to call, and each case expects just its own.
    boxes.clear();
    EXPECT_FALSE(XlReadWorksheet(file, reporter));
    EXPECT_THAT(boxes, ElementsAre(message)) << ::testing::PrintToString(file);
  }
}

TEST_F(Worksheets, AShortWk3BofTakesItsGroupFromTheBytesAfterIt) {
  // The group byte falls on the row of the label that follows: 1, as the builder writes it.
  constexpr size_t kBuiltBofSize = 30;
  const std::string records = WorksheetBuilder().Label("A2", "text").Build().substr(kBuiltBofSize);
  // This BOF has 4 bytes of header and 12 of data, so the label starts at offset 16 and its row at
  // offset 20, where the group is looked for.
  Worksheet worksheet = Read("\0\0\x0C\0\0\x10"s + std::string(10, '\0') + records);
  EXPECT_EQ(worksheet.cells.XlFindCell(At("A2"))->text, "text");
  EXPECT_THAT(boxes, IsEmpty());
}

TEST_F(Worksheets, TheTraceListsRangesAndCells) {
  Worksheet worksheet =
      Read(WorksheetBuilder().Macro("\\A", "B1", {"old", "next"}).Label("B9", "far").Build());
  // A cell with a new text is reported with both, the new one on a line below the old.
  worksheet.cells.XlFindCell(At("B1"))->new_text = "new";
  XlLogWorksheet(worksheet, reporter);
  XlReportCells(worksheet, reporter, NeverCancelled);
  EXPECT_THAT(
      LogLines(),
      ElementsAre("", "Activate Ranges", "Name ()  Type (1)  Start(A:A1) .. End(A:IV8192)", "",
                  "Named Ranges", "Name (\\A)  Type (1)  Start(A:B1) .. End(A:B1)", "Cells", "",
                  "Sheet - 0", "Column 1", "**** Sheet - A ****", "", "Addr       Contents",
                  std::string(71, '-'), "Name: \\A", "A:B1       old", "           new",
                  "A:B2       next", "", "", "A:B9       far", "", ""));
}

}  // namespace
}  // namespace qx::translator
