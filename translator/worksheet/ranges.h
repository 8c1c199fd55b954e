// Ranges of cells, their text form, and a worksheet's named ranges.

#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "translator/base/address.h"
#include "translator/base/reporter.h"

namespace qx::translator {

inline constexpr size_t kMaxRangeNameLength = 15;  // In characters.

// A .WK1 file may give a named range any other number as well.
enum class RangeType : int16_t { kUnresolved = -1, kCell = 0, kRange = 1 };

// Where a range of type kUnresolved starts and ends.
inline constexpr CellAddress kUnresolvedAddress = {.row = 0xFFFF, .column = kLastColumn};

struct RangeRecord {
  std::string name;  // Empty for a range that was given by its addresses.
  CellAddress start = kUnresolvedAddress;
  CellAddress end = kUnresolvedAddress;
  RangeType type = RangeType::kUnresolved;
};

// A:A1..A:IV8192, in which every worksheet's macros are looked for.
RangeRecord DefaultActivateRange();

// Reads "B3" as a cell, "A1..B5" or "A1.B5" as a range, and anything else as an unresolved name.
// Gives nothing only when what follows an address and its points is not exactly an address.
std::optional<RangeRecord> XlParseRangeText(std::string_view text);

// The negations of these say that a range starts at an address, that a macro name such as \A does,
// and that a range holds an address. None looks at sheets.
bool XlRangeStartsElsewhere(const RangeRecord& range, CellAddress address);
bool XlMacroNameElsewhere(const RangeRecord& range, CellAddress address);
bool XlOutsideRange(const RangeRecord& range, CellAddress address);

// Names are compared with XlCompareNames, so the worksheet's group must be set first.
class NamedRanges {
 public:
  // A name that is known already keeps its spelling and its place, and gets the new addresses.
  void Define(const RangeRecord& range);

  // Null for an unknown name.
  const RangeRecord* Find(std::string_view name) const;

  // In the order of the file.
  std::span<const RangeRecord> all() const { return ranges_; }

 private:
  struct NameOrder {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };

  std::vector<RangeRecord> ranges_;
  std::map<std::string, size_t, NameOrder> index_of_name_;
};

// Gives an activate range that has a name the addresses of that named range, or logs that there is
// none.
void XlResolveActivateRange(RangeRecord& activate, const NamedRanges& names, Reporter& reporter);

}  // namespace qx::translator
