/*
 * Turns the bytes of a worksheet file into a Worksheet, and later writes the same bytes back with
 * new label text spliced in. Reading first takes the BOF record, which decides the Layout and the
 * group, then sets that group and walks the records from offset 0. Each Layout supplies the record
 * types and field readers of one format, so the walk itself is shared. Labels keep their offsets
 * in the file, and writing relies on these, so it must get the very bytes that were read.
 */
#include "translator/worksheet/worksheet_file.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/bytes.h"
#include "translator/base/text.h"
#include "translator/worksheet/records.h"

namespace qx::translator {
namespace {

// A .WK1 file names no group. Its version stands for a charset value, whose low byte serves.
constexpr OptimizationGroup kWk1Group = 0x65;
constexpr OptimizationGroup kWk1Cp932Group = 0xA4;

// The body is a view into the file's bytes, so a Record must not outlive them. It keeps its full
// length even when too large, because end() needs that to find the next header: an offset of 100
// and a body of 10 bytes give 114.
struct Record {
  size_t offset = 0;  // Of its header in the file.
  uint16_t type = 0;
  std::string_view body;

  size_t end() const { return offset + kRecordHeaderSize + body.size(); }
  bool is_too_large() const { return body.size() > kMaxRecordBody; }
};

// What sets the two layouts apart.
struct Layout {
  uint16_t label_type;
  uint16_t string_type;
  uint16_t range_name_type;
  uint16_t password_type;
  std::optional<CellAddress> (*take_cell_address)(ByteReader& body);
  RangeRecord (*take_range)(ByteReader& body);
};

// Nothing if the file ends before the record does.
std::optional<Record> XlReadRecord(std::string_view file, size_t offset) {
  // An offset equal to the file's size gives an empty view, so the header can't be read and the
  // walk ends.
  ByteReader reader(AsBytes(file.substr(offset)));
  const auto type = reader.Le<uint16_t>();
  const std::string_view body = AsText(reader.Take(reader.Le<uint16_t>()));
  if (!reader.ok()) return std::nullopt;
  return Record{offset, type, body};
}

// Takes all 16 bytes whatever the name's length, so that the next field is read from its right
// place. Without a NUL, find gives npos and the whole field is kept before the cut to 15
// characters.
std::string TakeRangeName(ByteReader& body) {
  const std::string_view field = AsText(body.Take(kRangeNameFieldSize));
  return std::string(FirstCharacters(field.substr(0, field.find('\0')), kMaxRangeNameLength));
}

std::optional<CellAddress> TakeWk1CellAddress(ByteReader& body) {
  body.Skip(1);  // The cell's format.
  const auto column = body.Le<uint16_t>();
  const auto row = body.Le<uint16_t>();
  // Must come before the narrowing, which would turn column 256 into 0.
  if (column > kLastColumn) return std::nullopt;
  return CellAddress{.row = row, .column = static_cast<uint8_t>(column)};
}

CellAddress TakeWk1Corner(ByteReader& body) {
  // The file has the column before the row, but CellAddress is initialized row first, so the
  // column is read ahead. Only its low byte is kept: 0xFFFF becomes 255.
  const auto column = static_cast<uint8_t>(body.Le<uint16_t>());
  return {.row = body.Le<uint16_t>(), .column = column};
}

RangeRecord TakeWk1Range(ByteReader& body) {
  // Braced initializers are evaluated from left to right, so the order here is the order of the
  // fields in the file: 16 + 4 + 4 + 2 = 26 bytes.
  return {.name = TakeRangeName(body),
          .start = TakeWk1Corner(body),
          .end = TakeWk1Corner(body),
          .type = static_cast<RangeType>(body.Le<int16_t>())};
}

CellAddress TakeWk3Address(ByteReader& body) {
  return {.row = body.Le<uint16_t>(), .sheet = body.Le<uint8_t>(), .column = body.Le<uint8_t>()};
}

RangeRecord TakeWk3Range(ByteReader& body) {
  // With a nonzero word the addresses are still read, so a body too short for them fails in both
  // cases. They are then dropped, and the range stays kUnresolved with the default addresses.
  const bool has_addresses = body.Le<uint16_t>() == 0;
  RangeRecord range = {.name = TakeRangeName(body),
                       .start = TakeWk3Address(body),
                       .end = TakeWk3Address(body),
                       .type = RangeType::kRange};
  return has_addresses ? range : RangeRecord{.name = range.name};
}

constexpr Layout kWk1Layout = {
    .label_type = WK1_LABEL,
    .string_type = WK1_STRING,
    .range_name_type = WK1_RANGE_NAME,
    .password_type = WK1_PASSWORD,
    .take_cell_address = TakeWk1CellAddress,
    .take_range = TakeWk1Range,
};

// The lambda only fits the address reader to the pointer type in Layout. It always holds an
// address, so a body that is too short shows only in body.ok().
constexpr Layout kWk3Layout = {
    .label_type = WK3_LABEL,
    .string_type = WK3_STRING,
    .range_name_type = WK3_RANGE_NAME,
    .password_type = WK3_PASSWORD,
    .take_cell_address = [](ByteReader& body) { return std::optional(TakeWk3Address(body)); },
    .take_range = TakeWk3Range,
};

struct WorksheetKind {
  const Layout* layout;
  OptimizationGroup group;
};

std::optional<WorksheetKind> KindOf(uint16_t version, std::string_view file) {
  // The group byte has its place in the file's first bytes, even where a short BOF has ended and
  // the next record begun. Only a file that ends before it is refused.
  constexpr size_t kGroupPlace = kRecordHeaderSize + kWk3GroupOffset;
  switch (static_cast<WorksheetVersion>(version)) {
    case WorksheetVersion::kWk1:
      return WorksheetKind{&kWk1Layout, kWk1Group};
    case WorksheetVersion::kWk1Cp932:
      return WorksheetKind{&kWk1Layout, kWk1Cp932Group};
    case WorksheetVersion::kWk3:
      // The group is at 4 + 16 = 20, so the file needs at least 21 bytes.
      if (file.size() <= kGroupPlace) break;
      return WorksheetKind{&kWk3Layout, ReadLe<uint8_t>(AsBytes(file), kGroupPlace)};
  }
  return std::nullopt;
}

std::optional<WorksheetKind> XlReadBof(std::string_view file, Reporter& reporter) {
  const std::optional<Record> bof = XlReadRecord(file, 0);
  uint16_t version = 0;
  if (bof && bof->type == WK_BOF && !bof->is_too_large()) {
    version = ByteReader(AsBytes(bof->body)).Le<uint16_t>();
    if (const std::optional<WorksheetKind> kind = KindOf(version, file)) return kind;
  }
  // The version is still 0 if there was no usable BOF record, which leads to kNotAWorksheet. A
  // first word of 0x004B or 0x0002 counts as a password.
  const bool has_password = version == WK1_PASSWORD || version == WK3_PASSWORD;
  reporter.XlShowError(has_password ? Message::kPasswordProtected : Message::kNotAWorksheet);
  return std::nullopt;
}

// Nothing for a record that is too short for its fields.
std::optional<CellNode> ReadCell(const Record& record, const Layout& layout) {
  const std::string_view held = record.body.substr(0, kMaxRecordBody);
  ByteReader body(AsBytes(held));
  const bool is_label = record.type == layout.label_type;
  const std::optional<CellAddress> address = layout.take_cell_address(body);
  const char prefix = is_label ? body.Le<char>() : '\0';
  const std::string_view rest = held.substr(body.position());
  const size_t text_length = rest.find('\0');
  // The text must end in a NUL, unless the body was cut at kMaxRecordBody and the NUL may lie
  // beyond. Then the text is all that is left: for a .WK1 label 2048 - 6 = 2042 bytes.
  const bool is_whole = text_length != std::string_view::npos || record.is_too_large();
  if (!body.ok() || !address || !is_whole) return std::nullopt;

  CellNode cell = {.address = *address,
                   .is_string_formula = !is_label,
                   .prefix = prefix,
                   .text = std::string(rest.substr(0, text_length))};
  // Without a place a cell is never rewritten, which leaves formula strings and cut labels as they
  // are in the file. In a .WK1 label the text starts 4 + 6 = 10 bytes after the record's offset.
  if (is_label && !record.is_too_large()) {
    cell.place = {.record = record.offset,
                  .text = record.offset + kRecordHeaderSize + body.position()};
  }
  return cell;
}

void StoreRecord(const Record& record, const Layout& layout, Worksheet& worksheet,
                 Reporter& reporter) {
  if (record.type == layout.label_type || record.type == layout.string_type) {
    if (std::optional<CellNode> cell = ReadCell(record, layout)) {
      worksheet.cells.XlStoreCell(std::move(*cell), reporter);
    }
  } else if (record.type == layout.range_name_type) {
    ByteReader body(AsBytes(record.body));
    const RangeRecord range = layout.take_range(body);
    if (body.ok()) worksheet.names.Define(range);
  }
}

std::optional<Worksheet> XlReadRecords(std::string_view file, const Layout& layout,
                                       Reporter& reporter, const CancelCheck& cancelled) {
  Worksheet worksheet;
  // Ends at the end of the file or at an incomplete record, and what was collected until then is
  // kept. The BOF record passes through here again and is ignored by StoreRecord.
  for (auto record = XlReadRecord(file, 0); record; record = XlReadRecord(file, record->end())) {
    if (cancelled()) return std::nullopt;
    if (record->is_too_large()) reporter.XlLogText(XlMessageText(Message::kRecordTooLarge));
    if (record->type == layout.password_type) {
      reporter.XlShowError(Message::kPasswordProtected);
      return std::nullopt;
    }
    StoreRecord(*record, layout, worksheet, reporter);
  }
  return worksheet;
}

// In the order of the file.
std::vector<const CellNode*> LabelsToRewrite(const CellStore& store) {
  std::vector<const CellNode*> labels;
  for (const auto& [sheet, columns] : store.sheets()) {
    for (const auto& [column, cells] : columns) {
      for (const auto& [row, cell] : cells) {
        if (cell.new_text && cell.place) labels.push_back(&cell);
      }
    }
  }
  // The store is ordered by sheet, column and row, which need not be the file's order.
  // XlWriteWorksheet copies forward only and needs ascending offsets.
  std::ranges::sort(labels, {}, [](const CellNode* cell) { return cell->place->record; });
  return labels;
}

}  // namespace

std::optional<Worksheet> XlReadWorksheet(std::string_view file, Reporter& reporter,
                                         const CancelCheck& cancelled) {
  const std::optional<WorksheetKind> kind = XlReadBof(file, reporter);
  // The group must be set before any record is read, since defining a named range compares names.
  if (!kind || XlSetWorksheetGroup(kind->group) != TXS_OK) return std::nullopt;
  return XlReadRecords(file, *kind->layout, reporter, cancelled);
}

std::string XlWriteWorksheet(std::string_view file, const CellStore& cells) {
  std::string output;
  output.reserve(file.size());
  // Everything in the file before this offset has been dealt with: copied to the output, or
  // replaced.
  size_t copied = 0;
  for (const CellNode* label : LabelsToRewrite(cells)) {
    const size_t length_offset = label->place->record + kRecordLengthOffset;
    const size_t length = ReadLe<uint16_t>(AsBytes(file), length_offset) - label->text.size() +
                          label->new_text->size();
    // Worked out before the append changes output.size(). If a text of 5 bytes at 110 became 8
    // bytes, copied is 115 and the output holds 118, so a length word at 202 in the file lands at
    // 118 + 87 = 205.
    const size_t new_length_offset = output.size() + (length_offset - copied);
    output.append(file, copied, label->place->text - copied).append(*label->new_text);
    // The old length was copied along with the header and is overwritten here. The span is made
    // after the append, which may have moved the string's storage.
    WriteLe<uint16_t>(std::as_writable_bytes(std::span(output)), new_length_offset, length);
    copied = label->place->text + label->text.size();
  }
  output.append(file, copied);
  return output;
}

}  // namespace qx::translator
