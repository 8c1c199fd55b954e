// The lookup engine: finds a character in a table and writes what the table says about it.

#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "quarrix/langsvc.h"

namespace qx::langsvc {

// One character as the tables see it.
struct Character {
  std::string_view bytes;
  // Nothing for a character that is cut short, and for more than two Unicode units.
  std::optional<uint32_t> code;
  // What it counts in a text: 2 for a pair, and for a katakana joined with its mark.
  size_t count = 1;
  // Whether `bytes` are Unicode units that a list of unit sequences may hold.
  bool is_unit_sequence = false;
};

// The few bytes that one character turns into.
class ShortText {
 public:
  static constexpr size_t kCapacity = 32;  // More than any table entry.

  ShortText() = default;
  explicit ShortText(std::string_view text) { Append(text); }

  std::string_view view() const { return {bytes_.data(), size_}; }
  size_t size() const { return size_; }

  // Appends nothing and returns false when `text` does not fit.
  bool Append(std::string_view text) {
    if (text.size() > kCapacity - size_) return false;
    for (const char byte : text) bytes_[size_++] = byte;
    return true;
  }

 private:
  std::array<char, kCapacity> bytes_{};
  size_t size_ = 0;
};

enum LookupStatus {
  LOOKUP_NOT_FOUND,
  LOOKUP_FOUND,  // Also when the table's not-found action supplied the result.
  LOOKUP_OUTPUT_SMALL,
  LOOKUP_BAD_TABLE,
};

struct Lookup {
  LookupStatus status = LOOKUP_NOT_FOUND;
  ShortText result;

  bool found() const { return status == LOOKUP_FOUND; }
  // Callers report this as TXS_ERR_TABLE_MISSING.
  bool failed() const { return status == LOOKUP_OUTPUT_SMALL || status == LOOKUP_BAD_TABLE; }
  // The result as a little-endian number; 0 when there is none.
  uint32_t Number() const;
};

// Looks up a character of `record`'s text. An LMBCS result is written for the record's group. A
// null table is a bad one.
Lookup ClsLookupChar(const Character& character, const T3Table* table, const InfoRecord& record,
                     size_t room = ShortText::kCapacity);

// Looks up a code that does not come from reading a text.
Lookup LookUpCode(uint32_t code, const T3Table* table);

// Looks up a character of the charset `source` in a translate table: towards LMBCS in
// `target_group` when that is the table's own charset, else from LMBCS.
Lookup LookUpTranslation(const Character& character, const T3Table* table, CharsetId source,
                         OptimizationGroup target_group);

// Whether `byte` starts a two-byte character in `group`. `table` is the record's lead-byte table,
// which may be null.
bool ClsIsLeadByte(uint8_t group, const T3Table* table, uint8_t byte);

}  // namespace qx::langsvc
