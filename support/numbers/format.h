// The small format language of the number writers: "26.14G", ">10.2F", "<4S", "8.16L".
//
// A format text holds a width (1 to 255), optionally a point and a second number, one form letter
// in either case, and any of the flags '+' (show a plus sign), '>' (align right) and '<' (fill
// with zeros). It ends at a NUL or ';'. Blanks and control characters are skipped.
#pragma once

#include <cstdint>
#include <string_view>

namespace qx {

enum class FloatForm : uint8_t {
  kFixed,       // f
  kScientific,  // e
  kGeneral,     // h: fixed or scientific, whichever shows more digits
  kShortest,    // g: the same without trailing zeros
};

enum class IntegerForm : uint8_t {
  kUnsigned16,  // u
  kSigned16,    // s
  kUnsigned32,  // w
  kSigned32,    // l
};

// A parsed format, packed into one word. The word 0 is the invalid format.
class NumFormat {
 public:
  static constexpr int kMaxWidth = 0xFF;
  static constexpr int kMaxPrecision = 0xF;
  static constexpr int kPrecisionShift = 8;
  static constexpr int kFormShift = 12;
  static constexpr int kFormMask = 3;
  // Also the lowest bit of the precision or base code, so '<' changes an even precision and an odd
  // base fills with zeros.
  static constexpr uint16_t kZeroFill = 0x0100;
  static constexpr uint16_t kAlignRight = 0x4000;
  static constexpr uint16_t kShowPlus = 0x8000;

  constexpr NumFormat() = default;
  constexpr explicit NumFormat(uint16_t word) : word_(word) {}

  constexpr uint16_t word() const { return word_; }
  constexpr bool valid() const { return word_ != 0; }

  constexpr int width() const { return word_ & kMaxWidth; }
  constexpr int precision() const { return (word_ >> kPrecisionShift) & kMaxPrecision; }
  // The field holds (base - 10) mod 16 and its lowest bit is ignored: only even bases exist.
  constexpr int base() const { return ((precision() + 8) & 14) + 2; }
  constexpr FloatForm float_form() const { return static_cast<FloatForm>(form()); }
  constexpr IntegerForm integer_form() const { return static_cast<IntegerForm>(form()); }
  constexpr bool zero_fill() const { return (word_ & kZeroFill) != 0; }
  constexpr bool align_right() const { return (word_ & kAlignRight) != 0; }
  constexpr bool show_plus() const { return (word_ & kShowPlus) != 0; }

 private:
  constexpr int form() const { return (word_ >> kFormShift) & kFormMask; }

  uint16_t word_ = 0;
};

// For the letters f, e, h and g. The second number is the precision: at most 15, below the width.
NumFormat NumParseFloatFormat(std::string_view text);

// For the letters u, s, w and l. The second number is the base, 2 to 17; absent or 0 is decimal.
NumFormat NumParseIntegerFormat(std::string_view text);

}  // namespace qx
