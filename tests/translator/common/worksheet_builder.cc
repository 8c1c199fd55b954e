/*
 * Builds a worksheet file by appending records to one string, each with its type, the length of
 * its body and the body. The constructor writes the opening record and fixes the version, which
 * then decides record types and address layout for the calls that follow. Those return the builder
 * so that they can be chained. Build adds the closing record to a copy, so more records may follow
 * it.
 */
#include "tests/translator/common/worksheet_builder.h"

#include "platform/ascii.h"

namespace qx::test {
namespace {

using translator::CellAddress;

constexpr uint16_t kLastRecordType = 0x0001;
constexpr size_t kWk3BofSize = 26;
constexpr char kCellFormat = '\xFF';

// Two bytes, the low one first: 0x0102 becomes 02 01. Anything above 0xFFFF is cut off.
std::string Word(size_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string Wk1Address(CellAddress cell) { return Word(cell.column) + Word(cell.row); }

// The row comes first here, then sheet and column in a byte each; a .WK1 address has the column
// first and no sheet.
std::string Wk3Address(CellAddress cell) {
  return Word(cell.row) + static_cast<char>(cell.sheet) + static_cast<char>(cell.column);
}

// Takes the letters off the front of `text` and counts them from 0: "B" is 1, "AB" is 1 * 26 + 2 -
// 1 = 27. Something other than a capital must follow them, as front() is not allowed on an empty
// text.
uint8_t TakeLetters(std::string_view& text) {
  int number = 0;
  for (; IsAsciiUpper(text.front()); text.remove_prefix(1)) {
    number = number * 26 + (text.front() - 'A' + 1);
  }
  return static_cast<uint8_t>(number - 1);
}

}  // namespace

CellAddress At(std::string_view address) {
  CellAddress cell = {.column = TakeLetters(address)};
  if (address.starts_with(':')) {
    address.remove_prefix(1);
    // The letters before a colon were the sheet after all, so they move over: "C:B3" gives sheet
    // 2, column 1, row 2.
    cell = {.sheet = cell.column, .column = TakeLetters(address)};
  }
  cell.row = static_cast<uint16_t>(std::stoi(std::string(address)) - 1);
  return cell;
}

WorksheetBuilder::WorksheetBuilder(translator::WorksheetVersion version, uint8_t group)
    : is_wk3_(version == translator::WorksheetVersion::kWk3) {
  std::string body = Word(static_cast<uint16_t>(version));
  if (is_wk3_) {
    // Pads with zero bytes after the version word; without this the group's offset would lie
    // outside the body.
    body.resize(kWk3BofSize);
    body[translator::kWk3GroupOffset] = static_cast<char>(group);
  }
  Record(translator::WK_BOF, body);
}

WorksheetBuilder& WorksheetBuilder::Label(CellAddress cell, std::string_view text,
                                          std::string_view trailer) {
  return Record(is_wk3_ ? translator::WK3_LABEL : translator::WK1_LABEL,
                CellFields(cell) + '\'' + std::string(text) + '\0' + std::string(trailer));
}

WorksheetBuilder& WorksheetBuilder::StringFormula(std::string_view cell, std::string_view text) {
  return Record(is_wk3_ ? translator::WK3_STRING : translator::WK1_STRING,
                CellFields(At(cell)) + std::string(text) + '\0');
}

WorksheetBuilder& WorksheetBuilder::Name(std::string_view name, CellAddress cell) {
  std::string field(name);
  // The field has a fixed width: a short name is filled up with zero bytes, a longer one is cut.
  field.resize(translator::kRangeNameFieldSize);
  if (is_wk3_) {
    return Record(translator::WK3_RANGE_NAME,
                  Word(0) + field + Wk3Address(cell) + Wk3Address(cell));
  }
  return Record(translator::WK1_RANGE_NAME, field + Wk1Address(cell) + Wk1Address(cell) + Word(1));
}

WorksheetBuilder& WorksheetBuilder::Macro(std::string_view name, std::string_view first_cell,
                                          const std::vector<std::string>& texts) {
  CellAddress cell = At(first_cell);
  Name(name, cell);
  for (const std::string& text : texts) {
    Label(cell, text);
    ++cell.row;
  }
  return *this;
}

WorksheetBuilder& WorksheetBuilder::Password() {
  return Record(is_wk3_ ? translator::WK3_PASSWORD : translator::WK1_PASSWORD, "key.");
}

WorksheetBuilder& WorksheetBuilder::Record(uint16_t type, std::string_view body) {
  // The length is one word, so a body may have at most 65,535 bytes.
  file_.append(Word(type)).append(Word(body.size())).append(body);
  return *this;
}

std::string WorksheetBuilder::Build() const { return file_ + Word(kLastRecordType) + Word(0); }

std::string WorksheetBuilder::CellFields(CellAddress cell) const {
  return is_wk3_ ? Wk3Address(cell) : kCellFormat + Wk1Address(cell);
}

}  // namespace qx::test
