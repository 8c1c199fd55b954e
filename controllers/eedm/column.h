// A result column: its description, the storage that it is fetched into, and its conversions.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "controllers/eedm/types.h"
#include "controllers/util/digit_text.h"
#include "platform/bytes.h"
#include "quarrix/controller.h"

namespace qx::eedm {

class Column {
 public:
  // `described` is as DESCRIBE left it.
  Column(const SqlVariable& described, std::pmr::memory_resource* memory);

  // The output types that the column can have, its default first.
  std::span<const uint8_t> OutputTypes() const;

  // Fills in the name, length, scale, null flag and default type.
  void Describe(CtlCursorFields& fields) const;

  // Choose takes a number as it comes; Request has the server convert it. 0 is no type.
  void Choose(uint8_t output_type);
  void Request(uint8_t output_type);

  uint8_t output_type() const { return output_type_; }
  int16_t value_size() const;

  // Points a variable of the result SQLDA at the column's storage.
  void Attach(SqlVariable& variable);

  // Of the row last fetched.
  bool is_null() const { return (described_.type & SQL_NULLABLE) != 0 && indicator_ < 0; }
  std::optional<double> Number() const;

  // Sets the data and its length. False if the value does not fit the output type.
  bool Deliver(const Pictures& pictures, CtlCursorFields& fields);

 private:
  SqlType described_type() const { return BaseType(described_.type); }
  bool IsBitData() const;
  int16_t ByteLength() const;
  void FetchAs(SqlType type);

  ByteView Text() const;
  bool DeliverNumber(CtlCursorFields& fields);
  bool DeliverDigits(const Pictures& pictures, CtlCursorFields& fields);

  SqlVariable described_;
  uint8_t output_type_ = 0;

  SqlType fetched_type_ = SQL_NO_TYPE;
  int16_t fetched_length_ = 0;  // As a variable has it.
  std::pmr::vector<std::byte> fetched_;
  int16_t indicator_ = 0;

  // What a conversion has made of it.
  std::array<std::byte, sizeof(double)> number_ = {};
  ctl::Digits digits_;
};

}  // namespace qx::eedm
