// One result column: the buffer that the driver manager fills at each fetch, and the conversion of
// what it holds into the host's value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "odbc/api.h"
#include "odbc/statement.h"
#include "quarrix/records.h"
#include "support/kit/host_memory.h"

namespace qx::odbc {

class OdbColumnBinding {
 public:
  struct Shape {
    SQLSMALLINT sql_type;
    SQLSMALLINT c_type;
    uint8_t form;      // The standard type that the column is first delivered in.
    size_t precision;  // Already within the host's limit.
  };

  OdbColumnBinding(const HostServices& host, const Shape& shape);

  // The bytes of a value in its C type; for a text, its characters.
  size_t width() const { return width_; }

  // The binding must not move afterwards. Columns count from 1. Throws Failure.
  void Bind(Statement& statement, SQLUSMALLINT column);

  // Readies the length for the next fetch. For a value of fixed size a driver may write only
  // SQL_NULL_DATA, as MariaDB's does for BIT, and leave the length as it was for a value.
  void ExpectValue();

  // What the descriptor holds before the first fetch: the host's buffer, if the form needs one.
  ValueData EmptyValue() const;

  // Converts the value last fetched to the descriptor's delivered type, and sets its status.
  // Allocates nothing.
  void Deliver(ColumnDescriptor& column) const;

 private:
  // The bound bytes that belong to the value, which may be fewer than it has.
  std::string_view Bytes() const;
  bool IsCut() const;
  bool HoldsText() const { return c_type_ == SQL_C_CHAR || c_type_ == SQL_C_BINARY; }

  template <typename T>
  const T& As() const {
    return *bound_.data<T>();
  }

  // Nothing when the bound value is not of that family.
  std::optional<double> ReadNumber(uint8_t form) const;
  std::optional<ValueRecord> ReadMoment() const;

  // Each gives the column's status.
  int16_t Convert(uint8_t form, ValueData& value) const;
  int16_t ToText(uint8_t form, ValueData& value) const;
  int16_t ToBytes(ValueData& value) const;
  int16_t ToNumber(uint8_t form, ValueData& value) const;
  int16_t ToPacked(ValueData& value) const;
  int16_t ToMoment(uint8_t form, ValueData& value) const;

  BufferValue HostBufferWith(size_t length) const;

  SQLSMALLINT sql_type_;
  SQLSMALLINT c_type_;
  uint8_t first_form_;
  size_t width_;
  SQLLEN length_ = SQL_NULL_DATA;  // Written by the manager.
  FixedBlock bound_;
  HostBlock host_buffer_;
};

}  // namespace qx::odbc
