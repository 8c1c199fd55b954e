/*
 * Packs decimal text into half-bytes and turns them back into text. Both directions address a
 * half-byte by its place, counted from the right. Packing first clears the buffer and sets the
 * sign, then adds digits from the last one up; writing finds the first significant digit and walks
 * down to place 1. The point is dropped when packing and put back from the precision of the
 * format.
 */
#include "support/numbers/packed_decimal.h"

#include <algorithm>

#include "platform/ascii.h"
#include "support/numbers/digits.h"

namespace qx {
namespace {

constexpr size_t kMaxPackedSize = 255;
constexpr int kPositive = 0xC;
constexpr int kNegative = 0xD;

// Half-bytes are counted from the right: 0 is the sign, 1 the last digit.
constexpr size_t kSignPlace = 0;

int ShiftOf(size_t place) { return place % 2 == 0 ? 0 : 4; }

// A place beyond the left end reads as 0, so the scale may exceed the number of stored digits.
int NibbleAt(std::span<const std::byte> packed, size_t place) {
  if (place / 2 >= packed.size()) return 0;
  return std::to_integer<int>(packed[packed.size() - 1 - place / 2] >> ShiftOf(place)) & 0xF;
}

// The half-byte is combined by OR, so it must still be 0, and the place must lie inside the
// buffer.
void AddNibble(std::span<std::byte> packed, size_t place, int nibble) {
  packed[packed.size() - 1 - place / 2] |= static_cast<std::byte>(nibble << ShiftOf(place));
}

void SetToZero(std::span<std::byte> packed, int sign) {
  std::ranges::fill(packed, std::byte{0});
  AddNibble(packed, kSignPlace, sign);
}

bool HasValidSize(std::span<const std::byte> packed) {
  return !packed.empty() && packed.size() <= kMaxPackedSize;
}

bool PackDigits(std::string_view digits, std::span<std::byte> packed) {
  size_t place = kSignPlace;
  // From the last digit up; clang 14 cannot reverse a string_view as a range.
  for (auto at = digits.rbegin(); at != digits.rend(); ++at) {
    const char c = *at;
    if (c == '.') continue;
    if (!IsAsciiDigit(c)) return false;
    ++place;
    // A zero takes up a place but needs no storage, so leading zeros never overflow: two bytes
    // hold 0000123 but refuse 1123.
    if (c == '0') continue;
    if (place / 2 >= packed.size()) return false;
    AddNibble(packed, place, DigitValue(c));
  }
  return true;
}

// The place of the first digit that is not zero, or 0 when there is none.
size_t SignificantDigits(std::span<const std::byte> packed) {
  size_t place = packed.size() * 2 - 1;
  while (place > kSignPlace && NibbleAt(packed, place) == 0) --place;
  return place;
}

}  // namespace

NumResult NumTextToBcd(std::string_view text, std::span<std::byte> packed) {
  if (!HasValidSize(packed)) return NumResult::kInvalid;
  text = Trim(text, " \t");
  const bool negative = text.starts_with('-');
  SetToZero(packed, negative ? kNegative : kPositive);
  if (text.empty()) return NumResult::kNull;

  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (PackDigits(text, packed)) return NumResult::kDone;
  // This wipes the digits that were packed before the failure, and a minus sign with them.
  SetToZero(packed, kPositive);
  return NumResult::kInvalid;
}

NumText NumBcdToText(std::span<const std::byte> packed, NumFormat format) {
  FieldWriter field(format);
  if (format.float_form() != FloatForm::kFixed || !HasValidSize(packed)) return field.Refuse();

  if (NibbleAt(packed, kSignPlace) == kNegative) {
    field.Put('-');
  } else if (format.show_plus()) {
    field.Put('+');
  }
  const auto scale = static_cast<size_t>(format.precision());
  const size_t significant = SignificantDigits(packed);
  // The zero before the point is given up when the field is tight: with precision 2, a stored 5
  // becomes 0.05 in a width of 4 but .05 in a width of 3.
  const bool zero_has_room = scale == 0 || field.room() > format.precision() + 1;
  if (significant <= scale && zero_has_room) field.Put('0');

  // Starting no lower than the scale writes the zeros that follow the point.
  for (size_t place = std::max(significant, scale); place > kSignPlace; --place) {
    const int digit = NibbleAt(packed, place);
    if (digit > 9) return field.Refuse();
    if (place == scale) field.Put('.');
    field.Put(static_cast<char>('0' + digit));
  }
  return field.Finish();
}

}  // namespace qx
