/*
 * Turns integers and packed decimals into text, and an eight-byte money value into a double. A
 * packed decimal passes through three steps: Unpack splits the bytes into digits and a sign,
 * SpellPacked strips the leading zeros and adds the sign, and PlacePoint sets the decimal point.
 * CtlPackedToText checks the format before these steps and the width after them. Nothing is kept
 * between calls.
 */
#include "controllers/util/number_text.h"

#include <cmath>
#include <cstdlib>

#include "platform/bytes.h"
#include "support/numbers/digits.h"

namespace qx::ctl {
namespace {

constexpr int kNegativeNibble = 0xD;
constexpr size_t kLongestInteger = 9;

struct Unpacked {
  std::string digits;
  bool negative = false;
};

// Gives nothing when the sign is missing.
std::optional<Unpacked> Unpack(std::span<const std::byte> packed) {
  Unpacked value;
  for (const std::byte pair : packed) {
    const int bits = std::to_integer<int>(pair);
    for (const int nibble : {bits >> 4, bits & 0x0F}) {
      // The bytes 12 3D give the digits 123 and a minus. Any other nibble above 9 ends the number
      // as a positive one.
      if (nibble > 9) {
        value.negative = nibble == kNegativeNibble;
        return value;
      }
      value.digits += static_cast<char>('0' + nibble);
    }
  }
  return std::nullopt;
}

// The digits, of which the first is not 0, with their point. The zeros at the end of the fraction
// must fit the width although they are not written.
std::optional<std::string> PlacePoint(std::string digits, const PackedFormat& format) {
  // Without these zeros the subtraction below would wrap. With a scale of 2, "5" becomes "05",
  // which has no whole digits and ends up as ".05".
  if (digits.size() < format.scale) digits.insert(0, format.scale - digits.size(), '0');
  const size_t whole = digits.size() - format.scale;
  const bool needs_point = format.scale > 0 || whole > kLongestInteger;
  // The sign is not counted yet, so CtlPackedToText measures the finished text again.
  if (digits.size() + (needs_point ? 1 : 0) > format.width) return std::nullopt;

  while (digits.size() > whole && digits.back() == '0') digits.pop_back();
  if (digits.size() > whole || whole > kLongestInteger) {
    digits.insert(whole, 1, format.characters.point);
  }
  return digits;
}

std::optional<std::string> SpellPacked(const Unpacked& value, const PackedFormat& format) {
  const size_t first = value.digits.find_first_not_of('0');
  // Zero loses its sign and point here, whatever its sign nibble or scale.
  if (first == std::string::npos) return "0";
  std::optional<std::string> text = PlacePoint(value.digits.substr(first), format);
  if (text && (value.negative || format.shows_plus)) {
    text->insert(0, 1, value.negative ? format.characters.minus : format.characters.plus);
  }
  return text;
}

}  // namespace

Converted<std::string> IntegerText(std::optional<int64_t> value, const IntegerFormat& format) {
  std::string sign;
  std::string digits;
  if (value) {
    if (*value < 0) {
      sign = format.characters.minus;
    } else if (format.shows_plus && format.characters.has_plus()) {
      sign = format.characters.plus;
    }
    // The magnitude is cut to 32 bits, so a caller must not pass a larger one.
    digits = IntegerDigits(static_cast<uint32_t>(std::abs(*value)), format.base).view();
  }
  const size_t length = sign.size() + digits.size();
  if (length > format.width) return {std::string(format.width, '*'), NumResult::kInvalid};

  // With a width of 6, -42 becomes "   -42" with blanks and "-00042" with zeros.
  if (format.padding == Padding::kBlanks) sign.insert(0, format.width - length, ' ');
  if (format.padding == Padding::kZeros) sign.append(format.width - length, '0');
  return {sign + digits, value ? NumResult::kDone : NumResult::kNull};
}

Converted<std::string> CtlPackedToText(std::span<const std::byte> packed,
                                       const PackedFormat& format) {
  if (format.width == 0 || format.scale > format.width) return {"", NumResult::kInvalid};
  const std::optional<Unpacked> value = Unpack(packed);
  // Stored digits must cover the scale, leading zeros included. PlacePoint can still see fewer,
  // because SpellPacked strips those zeros first.
  if (!value || value->digits.empty() || value->digits.size() < format.scale) {
    return {"", NumResult::kInvalid};
  }
  std::optional<std::string> text = SpellPacked(*value, format);
  if (!text || text->size() > format.width) return {"", NumResult::kOutOfRange};
  if (format.right_justified) text->insert(0, format.width - text->size(), ' ');
  return {std::move(*text)};
}

// The high half comes first.
Converted<double> CtlMoneyToDouble(std::span<const std::byte, 8> money) {
  constexpr size_t kHighHalf = 0;
  constexpr size_t kLowHalf = sizeof(uint32_t);
  const auto value = static_cast<int64_t>(uint64_t{ReadLe<uint32_t>(money, kHighHalf)} << 32 |
                                          ReadLe<uint32_t>(money, kLowHalf));
  // The scaling loop below would never end for zero.
  if (value == 0) return {0.0};
  if (value == std::numeric_limits<int64_t>::min()) return {kNullDouble, NumResult::kNull};

  // 10,000 is 1250 times 2 to the 3rd. Scaled up like this, the quotient has exactly 53 bits.
  constexpr uint64_t kDivisor = 1250;
  constexpr uint64_t kLeastDividend = kDivisor << 52;
  auto dividend = static_cast<uint64_t>(std::abs(value));
  int exponent = -3;
  // The largest magnitude is below 1250 times 2 to the 53rd, so the quotient stays below 2 to the
  // 53rd and converts exactly. For 10,000 the loop shifts 49 times: the significand is 2 to the
  // 52nd, the exponent -52 and the result 1.0.
  for (; dividend < kLeastDividend; dividend <<= 1) --exponent;
  const uint64_t significand = dividend / kDivisor;
  const double magnitude = std::ldexp(static_cast<double>(significand), exponent);
  return {value < 0 ? -magnitude : magnitude};
}

}  // namespace qx::ctl
