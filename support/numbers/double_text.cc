/*
 * Writes a double into a field of fixed width. DoubleWriter puts the sign first, then chooses
 * between fixed and scientific notation, rounds the digits to what that layout shows, and chooses
 * again before it puts them. Two of the forms follow the format's precision strictly; the others
 * give up decimals to fit and take the notation that shows more digits. A number without a layout
 * that fits ends in Refuse.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "support/numbers/digits.h"
#include "support/numbers/number_text.h"

namespace qx {
namespace {

constexpr int kScientificFormExponentDigits = 3;
constexpr int kNoDigit =
    -1;  // For DecimalDigits::Round, which then keeps nothing and carries nothing.

struct Layout {
  bool scientific = false;
  int decimals = 0;
};

// The decimals that remain of `precision` when the field has `spare` characters over, or too few.
std::optional<int> DecimalsThatFit(int precision, int spare) {
  // A negative `spare` is paid for with decimals. When the last decimal goes, the point goes too
  // and frees one more character: precision 2 with 3 too few comes to -1 and still fits, with no
  // decimals.
  const int decimals = precision + std::min(spare, 0);
  if (decimals >= 0) return decimals;
  const bool fits_without_point = decimals == -1 && precision > 0;
  return fits_without_point ? std::optional(0) : std::nullopt;
}

class DoubleWriter {
 public:
  DoubleWriter(double value, NumFormat format)
      : form_(format.float_form()), digits_(value), precision_(format.precision()), field_(format) {
    if (form_ == FloatForm::kShortest && digits_.count() == 0) precision_ = 0;
    // signbit also catches -0.0. The sign goes in before a layout is chosen, because room() must
    // already exclude it.
    if (std::signbit(value)) {
      field_.Put('-');
    } else if (format.show_plus()) {
      field_.Put('+');
    } else if (form_ == FloatForm::kScientific) {
      field_.Put(' ');
    }
  }

  NumText Write(NumResult result) {
    std::optional<Layout> layout = ChooseLayout();
    if (layout) {
      // With no digit to show, nothing is rounded up: the value shows as zero.
      const int shown = DigitsShown(*layout);
      // For example, 9.96 with one decimal keeps two digits, and these carry to 10.0, which is one
      // character longer.
      digits_.Round(shown > 0 ? shown : kNoDigit);
      layout = ChooseLayout();  // A carry may have added a digit.
    }
    if (!layout) return field_.Refuse();
    if (form_ == FloatForm::kShortest) layout = Shorten(*layout);

    if (layout->scientific) {
      PutScientific(layout->decimals);
    } else {
      PutFixed(layout->decimals);
    }
    return field_.Finish(result);
  }

 private:
  int power_of_ten() const { return digits_.exponent() - 1; }
  IntegerDigits PowerDigits() const {
    return IntegerDigits(static_cast<uint32_t>(std::abs(power_of_ten())));
  }

  int DigitsShown(const Layout& layout) const {
    const int leading = layout.scientific ? 1 : digits_.exponent();
    // Counts the significant digits that come out: 0.00123 has the exponent -2, so four decimals
    // show two of them, 12.
    return std::min(leading + layout.decimals, DecimalDigits::kMaxDigits);
  }

  int RoomBesideDecimals() const { return field_.room() - precision_ - (precision_ > 0 ? 1 : 0); }

  std::optional<Layout> FixedCandidate() const {
    const int exponent = digits_.exponent();
    // At least one place is set aside before the point, for the 0 of a fraction.
    const auto decimals = DecimalsThatFit(precision_, RoomBesideDecimals() - std::max(exponent, 1));
    // With the first digit two or more places behind the last decimal, the fixed form would show
    // only zeros, so it is no candidate.
    if (!decimals || exponent + *decimals < 0) return std::nullopt;
    const int significant_decimals = std::max(DecimalDigits::kMaxDigits - exponent, 0);
    return Layout{.decimals = std::min(*decimals, significant_decimals)};
  }

  std::optional<Layout> ScientificCandidate() const {
    constexpr int kFirstDigitAndLetter = 2;
    // Only a minus is counted, since a plus before the power belongs to kScientific, which does
    // not ask for a candidate.
    const int power_length =
        (power_of_ten() < 0 ? 1 : 0) + static_cast<int>(PowerDigits().view().size());
    const auto decimals =
        DecimalsThatFit(precision_, RoomBesideDecimals() - kFirstDigitAndLetter - power_length);
    if (!decimals) return std::nullopt;
    return Layout{.scientific = true, .decimals = *decimals};
  }

  std::optional<Layout> ChooseLayout() const {
    if (form_ == FloatForm::kFixed || form_ == FloatForm::kScientific) {
      // These two forms do not adapt; a text that gets too long is refused by Finish.
      return Layout{.scientific = form_ == FloatForm::kScientific, .decimals = precision_};
    }
    const std::optional<Layout> fixed = FixedCandidate();
    const std::optional<Layout> scientific = ScientificCandidate();
    if (!fixed || !scientific) return fixed ? fixed : scientific;
    // A tie goes to the fixed form. At width 8 and precision 6, 0.000012345 shows two digits as
    // fixed but four as 1.235E-5.
    return DigitsShown(*scientific) > DigitsShown(*fixed) ? scientific : fixed;
  }

  // Drops trailing zeros, after which the fixed form may well show every digit that is left.
  Layout Shorten(const Layout& layout) const {
    const int count = digits_.count();
    const std::optional<Layout> fixed = FixedCandidate();
    if (layout.scientific && (!fixed || DigitsShown(*fixed) < count)) {
      return {.scientific = true, .decimals = std::max(count - 1, 0)};
    }
    // The digits 125 with the exponent 1 need two decimals, for 1.25; a whole number needs none.
    return {.decimals = count == 0 ? 0 : std::max(count - digits_.exponent(), 0)};
  }

  void PutDigits(int first, int count) {
    // Positions outside the digits read as '0', which supplies the zeros after the point in 0.0012
    // as well as those that fill up the precision.
    for (int i = 0; i < count; ++i) field_.Put(digits_[first + i]);
  }

  void PutDecimals(int first, int count) {
    if (count > 0) field_.Put('.');
    PutDigits(first, count);
  }

  void PutFixed(int decimals) {
    const int exponent = digits_.exponent();
    if (exponent > 0 && digits_.count() > 0) {
      PutDigits(0, exponent);
    } else if (decimals == 0 || field_.room() > decimals + 1) {
      // The 0 before the point is left out when only the decimals still fit: 0.25 with two
      // decimals at width 3 is .25. Without decimals it must stay, or no digit would show.
      field_.Put('0');
    }
    PutDecimals(exponent, decimals);
  }

  void PutScientific(int decimals) {
    PutDigits(0, 1);
    PutDecimals(1, decimals);
    field_.Put('E');
    if (power_of_ten() < 0) field_.Put('-');
    const IntegerDigits power = PowerDigits();
    if (form_ == FloatForm::kScientific) {
      if (power_of_ten() >= 0) field_.Put('+');
      // Writes nothing when the power has three digits already: 5 becomes E+005, while 120 is
      // E+120.
      field_.Repeat('0', kScientificFormExponentDigits - static_cast<int>(power.view().size()));
    }
    field_.Put(power.view());
  }

  FloatForm form_;
  DecimalDigits digits_;
  int precision_;
  FieldWriter field_;
};

}  // namespace

NumText NumDoubleToText(double value, NumFormat format) {
  // DecimalDigits cannot take a NaN, so no digit is put: the text is empty, or all blanks when
  // aligned right.
  if (std::isnan(value)) return FieldWriter(format).Finish(NumResult::kNull);
  // Infinity is written like a number. Its kOutOfRange holds only if the text fits, as Refuse puts
  // kInvalid in its place.
  const NumResult result = std::isinf(value) ? NumResult::kOutOfRange : NumResult::kDone;
  return DoubleWriter(value, format).Write(result);
}

}  // namespace qx
