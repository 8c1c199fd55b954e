// Makes the bytes of a worksheet file, record by record.
//
//   const std::string file = WorksheetBuilder().Macro("\\A", "A1", {"{alt}fsnab", "c~"}).Build();
//
// It needs no LanguageSession. Addresses are written "B3" or "C:B3", in upper case.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "translator/base/address.h"
#include "translator/worksheet/records.h"

namespace qx::test {

// The address that such a text names.
translator::CellAddress At(std::string_view address);

class WorksheetBuilder {
 public:
  // Begins with the BOF record. Only a .WK3 file has a `group`.
  explicit WorksheetBuilder(
      translator::WorksheetVersion version = translator::WorksheetVersion::kWk3, uint8_t group = 1);

  // A label with the prefix "'". `trailer` follows the text's terminator.
  WorksheetBuilder& Label(translator::CellAddress cell, std::string_view text,
                          std::string_view trailer = {});
  WorksheetBuilder& Label(std::string_view cell, std::string_view text) {
    return Label(At(cell), text);
  }

  WorksheetBuilder& StringFormula(std::string_view cell, std::string_view text);

  // A named range of one cell.
  WorksheetBuilder& Name(std::string_view name, translator::CellAddress cell);
  WorksheetBuilder& Name(std::string_view name, std::string_view cell) {
    return Name(name, At(cell));
  }

  // A name, and labels from its cell downwards.
  WorksheetBuilder& Macro(std::string_view name, std::string_view first_cell,
                          const std::vector<std::string>& texts);

  WorksheetBuilder& Password();
  WorksheetBuilder& Record(uint16_t type, std::string_view body);

  // The records so far, and a last one that is empty.
  std::string Build() const;

 private:
  std::string CellFields(translator::CellAddress cell) const;

  bool is_wk3_;
  std::string file_;
};

}  // namespace qx::test
