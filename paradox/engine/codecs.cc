/*
 * Converts field values to and from their stored forms, beside the inline decoders of the header.
 * Flipping the sign bit puts negative values below positive ones when the bytes are compared as
 * unsigned.
 */
#include "paradox/engine/codecs.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "support/numbers/calendar.h"

namespace qx::paradox {
namespace {

constexpr int kLastYear = std::numeric_limits<int16_t>::max();

}  // namespace

void PxEncodeNumber(double value, ByteSpan field) {
  const auto bits = std::bit_cast<uint64_t>(value);
  const bool negative = (bits & kNumberSignBit) != 0;
  // Negative values are inverted whole, so that a larger magnitude sorts lower: 1.0 is stored as
  // BFF0 and zeros, -1.0 as 400F and then all F.
  WriteBe<uint64_t>(field, 0, negative ? ~bits : bits | kNumberSignBit);
}

void PxEncodeShort(int16_t value, ByteSpan field) {
  PxPutKeyWord(field, 0, static_cast<uint16_t>(value));
}

PxDate PxDecodeDate(ByteView field) {
  const std::optional<int64_t> day = PxDecodeDayNumber(field);
  if (!day) return {};
  const CivilDate date = CivilDateOf(*day);
  return {.month = date.month, .day = date.day, .year = date.year};
}

PxResultCode PxEncodeDate(PxDate date, ByteSpan field) {
  if (date == PxDate{}) {
    WriteBe<uint32_t>(field, 0, 0);
    return PXE_OK;
  }
  if (date.year < 0 || date.year > kLastYear) return PXE_BAD_ARGUMENT;
  const int month_length = DaysInMonth(date.year, date.month);
  if (month_length == 0 || date.day < 0 || date.day > month_length) return PXE_BAD_ARGUMENT;

  const int64_t first_of_month = DayNumberOf({.year = date.year, .month = date.month, .day = 1});
  // The - 1 is there because first_of_month already counts day 1. 1 January 1900 has day number 2,
  // so it becomes 693596, stored as 800A955C.
  const int64_t day = first_of_month + date.day - 1 + kStoredDayOfDayNumberZero;
  WriteBe<uint32_t>(field, 0, static_cast<uint32_t>(day) ^ kDateSignBit);
  return PXE_OK;
}

void PxCopyPadded(std::string_view text, ByteSpan field) {
  const auto end = std::ranges::copy(AsBytes(text.substr(0, field.size())), field.begin()).out;
  std::fill(end, field.end(), std::byte{0});
}

std::string_view PaddedText(ByteView field) {
  const std::string_view text = AsText(field);
  return text.substr(0, text.find('\0'));
}

}  // namespace qx::paradox
