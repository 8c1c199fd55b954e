// Reading the fields of a table's current record.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "paradox/driver/converter.h"
#include "paradox/driver/open_table.h"
#include "quarrix/values.h"

namespace qx::paradox {

struct FieldValue {
  ValueData& number;           // Receives a number or a date, in the field's mapped type.
  bool is_blank = false;       // Then the number is 0 and the text empty.
  std::string_view text = {};  // Native. It lies in the record or in the caller's buffer.
};

// Of a memo it reads as much as fits `memo_buffer`. A binary field cannot be read. `converter` is
// the database's.
bool PdxReadField(PdxStatusFrame& frame, const PdxOpenTable& table, const PdxField& field,
                  Converter converter, std::span<char> memo_buffer, FieldValue& value);

// Converts a field's number or date to the type in which it is delivered. False if that does not
// hold it; it is then as near as the type allows.
bool ConvertForDelivery(uint8_t from, uint8_t to, ValueData& number);

}  // namespace qx::paradox
