// The value types by which the driver presents the kinds of Paradox field.
#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "paradox/driver/message_texts.h"
#include "quarrix/values.h"

namespace qx::paradox {

// The driver's own types. The first three have the key bit without being keys.
inline constexpr uint8_t kBinaryType = 0xEB;
inline constexpr uint8_t kMemoType = 0xEC;
inline constexpr uint8_t kCurrencyType = 0xFC;
inline constexpr uint8_t kCurrencyKeyType = 0xFD;
inline constexpr uint8_t kKeyBit = 0x80;

constexpr bool IsLongType(uint8_t type) { return type == kBinaryType || type == kMemoType; }

constexpr bool IsKeyType(uint8_t type) {
  return (type & kKeyBit) != 0 && !IsLongType(type) && type != kCurrencyType;
}

constexpr uint8_t AsKeyType(uint8_t type) {
  return type == kCurrencyType ? kCurrencyKeyType : type | kKeyBit;
}

constexpr uint8_t WithoutKey(uint8_t type) {
  if (type == kCurrencyKeyType) return kCurrencyType;
  return IsKeyType(type) ? type & ~kKeyBit : type;
}

// The standard type in which a column's values travel.
constexpr uint8_t PdxMapType(uint8_t type) {
  if (IsLongType(type)) return VARYING_LMBCS;
  return WithoutKey(type) == kCurrencyType ? DOUBLE : WithoutKey(type);
}

struct FieldKind {
  uint8_t type;
  std::string_view letters;  // As the table engine names them.
  StartText name;
  StartText description;
};

inline constexpr FieldKind kFieldKinds[] = {
    {VARYING_LMBCS, "A", StartText::kTextName, StartText::kTextDescription},
    {DOUBLE, "N", StartText::kNumberName, StartText::kNumberDescription},
    {SHORT_INTEGER, "S", StartText::kShortName, StartText::kShortDescription},
    {BPDATE, "D", StartText::kDateName, StartText::kDateDescription},
    {kCurrencyType, "$", StartText::kCurrencyName, StartText::kCurrencyDescription},
    {kMemoType, "M", StartText::kMemoName, StartText::kMemoDescription},
    {kBinaryType, "BFGO", StartText::kBinaryName, StartText::kBinaryDescription},
};

// The kind of a type or of its key form; null if it is none of the driver's.
constexpr const FieldKind* FindFieldKind(uint8_t type) {
  const FieldKind* kind = std::ranges::find(kFieldKinds, WithoutKey(type), &FieldKind::type);
  return kind != std::end(kFieldKinds) ? kind : nullptr;
}

}  // namespace qx::paradox
