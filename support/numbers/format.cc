/*
 * Turns a format text such as >8.2F into the bits of a NumFormat. FormatParser reads flags, one
 * form letter and up to two numbers; flags and letter may stand before or after the numbers. Each
 * public function then judges the second number, as a precision or as a base, and gives the
 * default format for a text it refuses.
 */
#include "support/numbers/format.h"

#include <algorithm>
#include <optional>

#include "platform/ascii.h"
#include "support/numbers/digits.h"

namespace qx {
namespace {

// In the order of FloatForm and IntegerForm.
constexpr std::string_view kFloatLetters = "FEHG";
constexpr std::string_view kIntegerLetters = "USWL";

constexpr int kDecimal = 10;
constexpr int kMaxBase = 17;

uint16_t FlagOf(char c) {
  switch (c) {
    case '+':
      return NumFormat::kShowPlus;
    case '>':
      return NumFormat::kAlignRight;
    case '<':
      return NumFormat::kZeroFill;
    default:
      return 0;
  }
}

// Collects the parts of a format text, whose grammar is the same for both kinds of number.
class FormatParser {
 public:
  explicit FormatParser(std::string_view letters) : letters_(letters) {}

  bool Parse(std::string_view text) {
    for (const char c : text) {
      if (c == '\0' || c == ';') break;
      // Blanks and control characters are skipped without ending a number, so 1 2 reads as 12. The
      // cast keeps characters above 127 from counting as negative and being skipped too.
      if (static_cast<unsigned char>(c) > ' ' && !Take(c)) return false;
    }
    return form_ && width_ >= 1 && width_ <= NumFormat::kMaxWidth;
  }

  int width() const { return width_; }
  int second_number() const { return second_number_; }

  NumFormat Assemble(int precision_or_base_code) const {
    // Call only after Parse has returned true: that makes sure of form_, and of a width that stays
    // within its own bits.
    const int fields = *form_ << NumFormat::kFormShift |
                       precision_or_base_code << NumFormat::kPrecisionShift | width_;
    return NumFormat(static_cast<uint16_t>(flags_ | fields));
  }

 private:
  enum class Place { kBeforeNumbers, kWidth, kSecondNumber, kAfterNumbers };

  bool Take(char c) {
    if (IsAsciiDigit(c)) return TakeDigit(c);
    if (c == '.' && place_ == Place::kWidth) {
      place_ = Place::kSecondNumber;
      return true;
    }
    // A flag or letter closes the numbers, so 8F2 is refused at the 2.
    if (place_ != Place::kBeforeNumbers) place_ = Place::kAfterNumbers;
    flags_ |= FlagOf(c);
    return FlagOf(c) != 0 || TakeLetter(c);
  }

  bool TakeDigit(char c) {
    if (place_ == Place::kAfterNumbers) return false;
    if (place_ == Place::kBeforeNumbers) place_ = Place::kWidth;
    int& number = place_ == Place::kWidth ? width_ : second_number_;
    // Stops growing just past the widest field, so a long number cannot overflow, and as a width
    // it still fails the test in Parse.
    number = std::min(number * kDecimal + DigitValue(c), NumFormat::kMaxWidth + 1);
    return true;
  }

  bool TakeLetter(char c) {
    const size_t index = letters_.find(AsciiUpper(c));
    // A second form letter is refused, even the same one again.
    if (form_ || index == std::string_view::npos) return false;
    form_ = static_cast<int>(index);
    return true;
  }

  std::string_view letters_;
  Place place_ = Place::kBeforeNumbers;
  int width_ = 0;
  int second_number_ = 0;
  uint16_t flags_ = 0;
  std::optional<int> form_;
};

}  // namespace

NumFormat NumParseFloatFormat(std::string_view text) {
  FormatParser parser(kFloatLetters);
  if (!parser.Parse(text)) return {};
  const int precision = parser.second_number();
  // The point needs a place as well, so 2.2F is refused, while 3.2F can hold .25.
  if (precision > NumFormat::kMaxPrecision || precision >= parser.width()) return {};
  return parser.Assemble(precision);
}

NumFormat NumParseIntegerFormat(std::string_view text) {
  FormatParser parser(kIntegerLetters);
  if (!parser.Parse(text)) return {};
  const int base = parser.second_number() == 0 ? kDecimal : parser.second_number();
  if (base == 1 || base > kMaxBase) return {};
  // The base is kept as its distance from ten: 0 for base 10, 6 for base 16. The mask keeps a
  // negative distance, such as -8 for base 2, from spilling into the bits of the form and the
  // flags.
  return parser.Assemble((base - kDecimal) & NumFormat::kMaxPrecision);
}

}  // namespace qx
