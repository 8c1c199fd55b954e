// Cell addresses and their text form, such as "A:B3".

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qx::translator {

inline constexpr uint8_t kLastColumn = 255;  // IV, which is also the last sheet.
inline constexpr uint16_t kLastRow = 8191;

// All three count from 0.
struct CellAddress {
  uint16_t row = 0;
  uint8_t sheet = 0;
  uint8_t column = 0;

  bool operator==(const CellAddress&) const = default;
};

// "A" to "IV", for a column or a sheet.
std::string XlColumnLetters(uint8_t column);

// The full form, with the sheet.
std::string XlCellAddressText(CellAddress address);

// Removes an address from the front of `text`, in either case and pitch. One without a sheet is on
// sheet A. Gives nothing, and leaves `text` as it is, if there is none: letters past IV and row 0
// make no address.
std::optional<CellAddress> XlParseCellAddress(std::string_view& text);

}  // namespace qx::translator
