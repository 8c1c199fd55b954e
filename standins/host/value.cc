#include "standins/host/value.h"

#include <algorithm>
#include <iomanip>
#include <limits>
#include <ostream>
#include <span>
#include <sstream>
#include <stdexcept>

#include "platform/bytes.h"

namespace qx::host {
namespace {

constexpr size_t kScaleSize = sizeof(int16_t);

// Which member of `ValueData` a type uses.
enum class Form { kShort, kUShort, kLong, kSingle, kReal, kPacked, kBuffer };

Form FormOf(uint8_t type) {
  switch (type) {
    case BOOLEAN:
    case SHORT_INTEGER:
      return Form::kShort;
    case USHORT_INTEGER:
      return Form::kUShort;
    case LONG_INTEGER:
    case BPDAYS:
    case BPSECONDS:
      return Form::kLong;
    case FLOAT:
      return Form::kSingle;
    case DOUBLE:
    case BPDATETIME:
    case BPDATE:
    case BPTIME:
      return Form::kReal;
    case PACKED_DECIMAL:
      return Form::kPacked;
    default:
      return Form::kBuffer;
  }
}

char* Reserve(size_t size, HostMemory memory, HostBlock& buffer) {
  if (size > UINT16_MAX) throw std::length_error("a value is too long for the driver interface");
  if (buffer.size() < size) buffer = HostBlock::Allocate(memory.host(), size);
  return buffer.data<char>();
}

BufferValue EncodeBuffer(std::string_view bytes, HostMemory memory, HostBlock& buffer) {
  *std::ranges::copy(bytes, Reserve(bytes.size() + 1, memory, buffer)).out = '\0';
  return {static_cast<uint16_t>(bytes.size()), static_cast<uint16_t>(buffer.size()), buffer.ref()};
}

PackedValue EncodePacked(const Value& value, HostMemory memory, HostBlock& buffer) {
  char* block = Reserve(kScaleSize + value.bytes.size(), memory, buffer);
  WriteLe<int16_t>(std::as_writable_bytes(std::span(block, kScaleSize)), 0, value.scale);
  std::ranges::copy(value.bytes, block + kScaleSize);
  return {static_cast<uint16_t>(buffer.size()), static_cast<uint16_t>(value.bytes.size()),
          buffer.ref()};
}

Value DecodePacked(const PackedValue& packed, HostMemory memory) {
  const char* block = memory.Lock<const char>(packed.ref);
  if (block == nullptr) return {.type = PACKED_DECIMAL, .status = COLUMN_BAD_VALUE};
  const auto scale = ReadLe<int16_t>(std::as_bytes(std::span(block, kScaleSize)), 0);
  return Value::Packed(std::string(block + kScaleSize, packed.length), scale);
}

void PrintEscaped(std::ostream& out, std::string_view bytes) {
  out << '"' << std::hex << std::setfill('0');
  for (const unsigned char byte : bytes) {
    if (byte >= ' ' && byte <= '~') {
      out << byte;
    } else {
      out << "\\x" << std::setw(2) << int{byte};
    }
  }
  out << '"' << std::dec;
}

}  // namespace

bool Value::operator==(const Value& other) const {
  if (status != COLUMN_PRESENT || other.status != COLUMN_PRESENT) return status == other.status;
  return type == other.type && number == other.number && bytes == other.bytes &&
         scale == other.scale;
}

std::ostream& operator<<(std::ostream& out, const Value& value) {
  if (value.is_null()) return out << "null";
  if (value.status != COLUMN_PRESENT) return out << "status " << value.status;

  // Formatted apart, so that the flags of `out` stay as they are.
  std::ostringstream text;
  const Form form = FormOf(value.type);
  if (form == Form::kBuffer || form == Form::kPacked) {
    PrintEscaped(text, value.bytes);
  } else {
    text << std::setprecision(std::numeric_limits<double>::max_digits10) << value.number;
  }
  if (form == Form::kPacked) text << " scale " << value.scale;
  text << " (type 0x" << std::hex << int{value.type} << ')';
  return out << text.str();
}

ValueRecord EncodeValue(const Value& value, HostMemory memory, HostBlock& buffer) {
  ValueRecord record = {.type = value.type};
  ValueData& data = record.value;
  if (value.status != COLUMN_PRESENT) {
    record.is_null = 1;
    data.buffer.ref = memory.null();
    return record;
  }
  switch (FormOf(value.type)) {
    case Form::kShort:
      data.short_integer = static_cast<int16_t>(value.number);
      break;
    case Form::kUShort:
      data.ushort_integer = static_cast<uint16_t>(value.number);
      break;
    case Form::kLong:
      data.long_integer = static_cast<int32_t>(value.number);
      break;
    case Form::kSingle:
      data.single = static_cast<float>(value.number);
      break;
    case Form::kReal:
      data.real = value.number;
      break;
    case Form::kPacked:
      data.packed = EncodePacked(value, memory, buffer);
      break;
    case Form::kBuffer:
      data.buffer = EncodeBuffer(value.bytes, memory, buffer);
      break;
  }
  return record;
}

double ValueView::number() const {
  switch (FormOf(type_)) {
    case Form::kShort:
      return type_ == BOOLEAN ? data_->boolean != 0 : data_->short_integer;
    case Form::kUShort:
      return data_->ushort_integer;
    case Form::kLong:
      return data_->long_integer;
    case Form::kSingle:
      return data_->single;
    case Form::kReal:
      return data_->real;
    default:
      return 0;
  }
}

Value ValueView::ToValue() const {
  if (!is_present()) return {.type = type_, .status = status_};
  switch (FormOf(type_)) {
    case Form::kPacked:
      return DecodePacked(data_->packed, memory_);
    case Form::kBuffer:
      return Value::Text(std::string(text()), type_);
    default:
      return Value::Number(type_, number());
  }
}

}  // namespace qx::host
