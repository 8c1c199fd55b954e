// The value of a parameter marker, kept in the form of its SQL type.

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory_resource>
#include <vector>

#include "controllers/eedm/types.h"
#include "platform/bytes.h"
#include "quarrix/controller.h"

namespace qx::eedm {

class Parameter {
 public:
  Parameter(int16_t number, std::pmr::memory_resource* memory) : number_(number), value_(memory) {}

  int16_t number() const { return number_; }

  // Replaces the value. For a text that comes without data, it answers in `fields.data` where the
  // caller is to write it. False, and unbound, for a type or a value that cannot be sent.
  bool Bind(const Pictures& pictures, CtlCursorFields& fields);

  // Points a variable of the input SQLDA at the value.
  void Attach(SqlVariable& variable);

 private:
  bool BindNumber(uint8_t output_type, ByteView data);
  bool BindPacked(ByteView data);
  bool BindDigits(std::string_view picture, const CtlCursorFields& fields);
  bool BindText(SqlType type, CtlCursorFields& fields);

  template <typename Sent, typename Given>
  bool Widen(ByteView data);

  int16_t number_;
  int16_t type_ = SQL_NO_TYPE;
  int16_t length_ = 0;
  int16_t indicator_ = -1;  // Only a null has one.
  std::pmr::vector<std::byte> value_;
};

}  // namespace qx::eedm
