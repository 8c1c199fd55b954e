#include "controllers/eedm/parameter.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "controllers/util/pictures.h"

namespace qx::eedm {

bool Parameter::Bind(const Pictures& pictures, CtlCursorFields& fields) {
  type_ = SQL_NO_TYPE;
  length_ = 0;
  const SqlType type = SqlTypeOf(fields.output_type);
  if (type == SQL_NO_TYPE) return false;
  if (fields.null_flag != 0) {
    type_ = static_cast<int16_t>(type | SQL_NULLABLE);
    return true;
  }

  const ByteView data = {static_cast<const std::byte*>(fields.data),
                         fields.data != nullptr ? std::abs(fields.data_length) : size_t{0}};
  bool is_bound = false;
  if (type == SQL_DECIMAL) {
    is_bound = BindPacked(data);
  } else if (IsNumeric(type)) {
    is_bound = BindNumber(fields.output_type, data);
  } else if (IsDateOrTime(type)) {
    is_bound = BindDigits(pictures.For(type), fields);
  } else {
    is_bound = BindText(type, fields);
  }
  if (is_bound) type_ = type;
  return is_bound;
}

void Parameter::Attach(SqlVariable& variable) {
  variable.type = type_;
  variable.length = length_;
  variable.data = value_.data();
  variable.indicator = (type_ & SQL_NULLABLE) != 0 ? &indicator_ : nullptr;
}

template <typename Sent, typename Given>
bool Parameter::Widen(ByteView data) {
  if (data.size() < sizeof(Given)) return false;
  value_.resize(sizeof(Sent));
  WriteLe<Sent>(value_, 0, ReadLe<Given>(data, 0));
  length_ = sizeof(Sent);
  return true;
}

bool Parameter::BindNumber(uint8_t output_type, ByteView data) {
  switch (output_type) {
    case CTL_TYPE_BOOLEAN:
      return Widen<double, int16_t>(data);
    case CTL_TYPE_FLOAT:
      return Widen<double, float>(data);
    case CTL_TYPE_LONG:
      return Widen<int32_t, int32_t>(data);
    case CTL_TYPE_USHORT:
      return Widen<int32_t, uint16_t>(data);
    case CTL_TYPE_SHORT:
      return Widen<int16_t, int16_t>(data);
    default:
      return Widen<double, double>(data);
  }
}

// The scale word comes first.
bool Parameter::BindPacked(ByteView data) {
  if (data.size() <= sizeof(int16_t)) return false;
  const ByteView packed = data.subspan(sizeof(int16_t));
  const int precision = static_cast<int>(2 * packed.size() - 1);
  const int scale = ReadLe<int16_t>(data, 0);
  if (precision > INT8_MAX || scale < 0 || scale > INT8_MAX) return false;
  value_.assign(packed.begin(), packed.end());
  length_ = DecimalLength(precision, scale);
  return true;
}

bool Parameter::BindDigits(std::string_view picture, const CtlCursorFields& fields) {
  if (fields.data == nullptr || !ctl::IsDigitCount(fields.data_length)) return false;
  const std::optional<std::string> text = ctl::CtlFormatDigitString(
      {static_cast<const char*>(fields.data), fields.data_length}, picture);
  if (!text) return false;
  const ByteView bytes = AsBytes(*text);
  value_.assign(bytes.begin(), bytes.end());
  length_ = static_cast<int16_t>(bytes.size());
  return true;
}

bool Parameter::BindText(SqlType type, CtlCursorFields& fields) {
  if (fields.data_length < 0) return false;
  length_ = fields.data_length;
  const size_t start = HasLengthWord(type) ? sizeof(int16_t) : 0;
  value_.assign(start + length_, std::byte{' '});
  if (HasLengthWord(type)) WriteLe<int16_t>(value_, 0, length_);

  const ByteSpan place = ByteSpan(value_).subspan(start);
  if (fields.data == nullptr) {
    fields.data = place.data();
  } else {
    CopyBytes({static_cast<const std::byte*>(fields.data), place.size()}, place);
  }
  return true;
}

}  // namespace qx::eedm
