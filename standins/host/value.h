// Values on the host's side: one form that owns its bytes, and one that looks at a driver's.
// Texts are LMBCS, as they are everywhere in the host library.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quarrix/records.h"
#include "quarrix/values.h"
#include "support/kit/host_memory.h"

namespace qx::host {

struct Value {
  static Value Null(uint8_t type = VARYING_LMBCS) { return {.type = type, .status = COLUMN_NULL}; }

  static Value Boolean(bool truth) { return Number(BOOLEAN, truth ? 1 : 0); }
  static Value Double(double real) { return Number(DOUBLE, real); }
  static Value Float(float single) { return Number(FLOAT, single); }
  static Value Long(int32_t integer) { return Number(LONG_INTEGER, integer); }
  static Value Short(int16_t integer) { return Number(SHORT_INTEGER, integer); }
  static Value UShort(uint16_t integer) { return Number(USHORT_INTEGER, integer); }

  static Value DateTime(double days) { return Number(BPDATETIME, days); }
  static Value Date(double days) { return Number(BPDATE, days); }
  static Value Time(double fraction) { return Number(BPTIME, fraction); }
  static Value Days(int32_t days) { return Number(BPDAYS, days); }
  static Value Seconds(int32_t seconds) { return Number(BPSECONDS, seconds); }

  // Any of the types above. The number must be in the type's range.
  static Value Number(uint8_t type, double number) { return {.type = type, .number = number}; }

  static Value Text(std::string text, uint8_t type = VARYING_LMBCS) {
    return {.type = type, .bytes = std::move(text)};
  }
  static Value Bytes(std::string bytes) { return Text(std::move(bytes), VARYING_BYTES); }

  // Two digits a byte, and the sign in the last nibble.
  static Value Packed(std::string digits, int16_t scale) {
    return {.type = PACKED_DECIMAL, .bytes = std::move(digits), .scale = scale};
  }

  bool is_null() const { return status == COLUMN_NULL; }

  // Values are equal when their types and contents are. Nulls are equal whatever their types.
  bool operator==(const Value& other) const;

  uint8_t type = VARYING_LMBCS;
  int16_t status = COLUMN_PRESENT;  // COLUMN_*. Anything else than this has no contents.
  double number = 0;                // A double holds every number and date exactly.
  std::string bytes;                // Of a text, a byte string or a packed decimal.
  int16_t scale = 0;                // Of a packed decimal.
};

using Row = std::vector<Value>;

// For the messages of failed tests.
std::ostream& operator<<(std::ostream& out, const Value& value);

// Puts a value into the interface's form. Its bytes, if it has any, go into `buffer`, which is
// replaced only when it is too small. Throws std::length_error if the record cannot count them.
ValueRecord EncodeValue(const Value& value, HostMemory memory, HostBlock& buffer);

// A value in a record of the interface. It copies nothing, and lasts as long as the record does.
class ValueView {
 public:
  ValueView(HostMemory memory, const ColumnDescriptor& column)
      : memory_(memory),
        data_(&column.value),
        type_(column.delivered_type),
        status_(column.status) {}

  ValueView(HostMemory memory, const ValueRecord& record)
      : memory_(memory),
        data_(&record.value),
        type_(record.type),
        status_(record.is_null != 0 ? COLUMN_NULL : COLUMN_PRESENT) {}

  uint8_t type() const { return type_; }
  int16_t status() const { return status_; }  // COLUMN_*
  bool is_present() const { return status_ == COLUMN_PRESENT; }
  bool is_null() const { return status_ == COLUMN_NULL; }

  // These two are for a value that is present.

  // A number or a date; 0 for the types that have bytes, PACKED_DECIMAL among them.
  double number() const;

  // A text or a byte string. The type must be one of those, or an extended one.
  std::string_view text() const { return memory_.Text(data_->buffer); }

  Value ToValue() const;

 private:
  HostMemory memory_;
  const ValueData* data_;
  uint8_t type_;
  int16_t status_;
};

}  // namespace qx::host
