// The stored forms of field values. They are made so that comparing two of them byte by byte orders
// them like the values, and a field of zero bytes is blank.
//
// `field` begins at the field and is at least as long as its type needs.

#pragma once

#include <bit>
#include <cstdint>
#include <optional>
#include <string_view>

#include "paradox/engine/result.h"
#include "platform/bytes.h"

namespace qx::paradox {

// The decoders are inline because a scan runs them for every field.

constexpr uint64_t kNumberSignBit = uint64_t{1} << 63;
constexpr uint32_t kDateSignBit = uint32_t{1} << 31;
constexpr uint16_t kKeyWordSignBit = 0x8000;

// Stored days count from 1 January of year 1, which is day 1.
constexpr int64_t kStoredDayOfDayNumberZero = 693594;

// Types N and $, 8 bytes. The decoder gives nothing for a blank. Zero is a value, and -0.0 another.
inline std::optional<double> PxDecodeNumber(ByteView field) {
  const auto stored = ReadBe<uint64_t>(field, 0);
  if (stored == 0) return std::nullopt;
  const bool positive = (stored & kNumberSignBit) != 0;
  return std::bit_cast<double>(positive ? stored ^ kNumberSignBit : ~stored);
}
void PxEncodeNumber(double value, ByteSpan field);

// Type S, 2 bytes. The decoder gives nothing for a blank, which is also how -32768 is stored.
inline std::optional<int16_t> PxDecodeShort(ByteView field) {
  const auto stored = ReadBe<uint16_t>(field, 0);
  if (stored == 0) return std::nullopt;
  return static_cast<int16_t>(stored ^ kKeyWordSignBit);
}
void PxEncodeShort(int16_t value, ByteSpan field);

// A day of the Gregorian calendar. All three 0 is the blank date.
struct PxDate {
  int month = 0;
  int day = 0;
  int year = 0;

  bool operator==(const PxDate&) const = default;
};

// Type D, 4 bytes. Any stored value decodes, so the year may be negative or have seven digits.
PxDate PxDecodeDate(ByteView field);
// The same as the days since 1899-12-30, or nothing for a blank.
inline std::optional<int64_t> PxDecodeDayNumber(ByteView field) {
  const auto stored = ReadBe<uint32_t>(field, 0);
  if (stored == 0) return std::nullopt;
  return static_cast<int32_t>(stored ^ kDateSignBit) - kStoredDayOfDayNumberZero;
}
// PXE_BAD_ARGUMENT unless the day exists in a year from 0 to 32767. Day 0 passes, as the day
// before the first of its month.
PxResultCode PxEncodeDate(PxDate date, ByteSpan field);

// Type A: as much of `text` as fits, then zero bytes to the end of `field`.
void PxCopyPadded(std::string_view text, ByteSpan field);
// The text of such a field: all of it, or up to its first zero byte.
std::string_view PaddedText(ByteView field);

// The words of an index entry: the form of type S, but unsigned and never blank.
inline uint16_t PxGetKeyWord(ByteView bytes, size_t offset) {
  return ReadBe<uint16_t>(bytes, offset) ^ kKeyWordSignBit;
}

inline void PxPutKeyWord(ByteSpan bytes, size_t offset, uint16_t value) {
  WriteBe<uint16_t>(bytes, offset, value ^ kKeyWordSignBit);
}

}  // namespace qx::paradox
