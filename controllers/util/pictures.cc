/*
 * Reads and writes dates and times as a picture describes them. TakeElement cuts the next element
 * off a picture, and the parser, the formatter and the digit count all rely on it, so that they
 * agree on what a picture means. Both directions go through a Moment, which holds a full set of
 * date, time and decimal digits. Elements take effect from left to right: when reading, the half
 * of the day changes the hour stored before it.
 */
#include "controllers/util/pictures.h"

#include <algorithm>
#include <vector>

#include "controllers/util/text.h"
#include "platform/ascii.h"
#include "support/numbers/digits.h"

namespace qx::ctl {
namespace {

// The values are the digits used in a picture, and their order is that of the digit text. Each
// field has two digits, so field n ends after 2 * n of them: the hour, 5, ends at digit 10.
enum Field { kCentury = 1, kYear, kMonth, kDay, kHour, kMinute, kSecond };

constexpr size_t kFirstDecimal = 14;
constexpr int kNoon = 12;
constexpr size_t kMonths = 12;
constexpr int kDefaultCentury = 19;
constexpr std::string_view kBlanks = " \t";

struct Element {
  enum class Kind { kLiteral, kField, kMark, kDecimals, kHalfOfDay, kMonthName };

  Kind kind;
  char character = '\0';  // Of a literal.
  int number = 0;         // The Field, or how many decimals.
};
using Kind = Element::Kind;

// Removes the first element from a picture that is not empty.
Element TakeElement(std::string_view& picture) {
  // This test comes before the one for doubled digits, so "88" asks for two single decimals and is
  // no literal 8. "008" asks for three decimals, while "005" is a literal 0 followed by the hour.
  const size_t zeros = picture.find_first_not_of('0');
  if (zeros != std::string_view::npos && picture[zeros] == '8') {
    picture.remove_prefix(zeros + 1);
    return {.kind = Kind::kDecimals, .number = static_cast<int>(zeros + 1)};
  }
  const char c = picture.front();
  picture.remove_prefix(1);
  if (c == '$') return {Kind::kMonthName};
  if (!IsAsciiDigit(c)) return {Kind::kLiteral, c};
  if (picture.starts_with(c)) {
    picture.remove_prefix(1);
    return {Kind::kLiteral, c};
  }
  if (c == '0') return {Kind::kMark};
  if (c == '9') return {Kind::kHalfOfDay};
  return {.kind = Kind::kField, .number = c - '0'};
}

// A whole date and time, of which a digit text is a part.
class Moment {
 public:
  // Parts that are not set must read as the character 0, since Get and Part take each position for
  // a digit.
  Moment() { digits_.fill('0'); }

  explicit Moment(DigitText text) : Moment() {
    const size_t start = text.has_date() ? 0 : kDateDigits;
    // A time without a date goes behind the eight date digits, so that each field keeps its place.
    text.view().copy(digits_.data() + start, digits_.size() - start);
  }

  int Get(int field) const { return ReadDigits({digits_.data() + OffsetOf(field), 2}); }
  void Set(int field, int value) { WriteDigits(value, {digits_.data() + OffsetOf(field), 2}); }

  // The decimals in turn. Those beyond the last that a digit text holds are zeros.
  char TakeDecimal() { return decimal_ < digits_.size() ? digits_[decimal_++] : '0'; }
  // There is room for 23 - 14 = 9 decimals; further ones are dropped.
  void PutDecimal(char digit) {
    if (decimal_ < digits_.size()) digits_[decimal_++] = digit;
  }

  Digits Part(int count) const {
    Digits part = {.count = std::clamp(count, -kMostTimeDigits, kMostDigits)};
    // For -6 the copy starts at the hour, and the first six digits are hhmmss. The copy may bring
    // more digits than the count, which alone says how many belong to the text.
    std::copy(digits_.begin() + (count < 0 ? kDateDigits : 0), digits_.end(), part.digits.begin());
    return part;
  }

 private:
  static size_t OffsetOf(int field) { return 2 * static_cast<size_t>(field - kCentury); }

  std::array<char, kMostDigits> digits_;
  size_t decimal_ = kFirstDecimal;
};

// Matches a text against a picture by shortening both views from the front while the Moment
// collects the values. Parsing uses up the views, so one object serves for one call of Parse.
class Parser {
 public:
  Parser(std::string_view text, std::string_view picture, std::string_view month_names)
      : text_(text), picture_(picture), month_names_(month_names) {}

  std::optional<Digits> Parse(int count) {
    while (true) {
      picture_ = WithoutLeadingBlanks(picture_, kBlanks);
      text_ = WithoutLeadingBlanks(text_, kBlanks);
      if (picture_.empty()) break;
      if (!Read(TakeElement(picture_))) return std::nullopt;
    }
    // Text left over when the picture ends is a mismatch. Trailing blanks are already gone by
    // then.
    return text_.empty() ? std::optional(moment_.Part(count)) : std::nullopt;
  }

 private:
  bool Read(const Element& element) {
    // A mark takes no text, so it must pass before the test for an empty text. When reading, a
    // leading zero is optional with or without it.
    if (element.kind == Kind::kMark) return true;
    if (text_.empty()) return false;
    switch (element.kind) {
      case Kind::kField:
        return ReadField(element.number);
      case Kind::kDecimals:
        return ReadDecimals(element.number);
      case Kind::kHalfOfDay:
        return ReadHalfOfDay();
      case Kind::kMonthName:
        return ReadMonthName();
      default:
        // Take stands on the left so that the character is consumed even when the element is '?'.
        return Take() == element.character || element.character == '?';
    }
  }

  bool AtDigit() const { return !text_.empty() && IsAsciiDigit(text_.front()); }

  char Take() {
    const char c = text_.front();
    text_.remove_prefix(1);
    return c;
  }

  bool ReadField(int field) {
    if (!AtDigit()) return false;
    // One digit is enough, and a third is left to the next element. With the picture "12", the
    // text "2024" gives century 20 and year 24.
    int value = DigitValue(Take());
    if (AtDigit()) value = value * 10 + DigitValue(Take());
    Store(field, value);
    return true;
  }

  bool ReadDecimals(int count) {
    for (int i = 0; i < count; ++i) {
      text_ = WithoutLeadingBlanks(text_, kBlanks);
      // Each decimal that the picture asks for must be there, even those beyond the ninth, which
      // PutDecimal then drops.
      if (!AtDigit()) return false;
      moment_.PutDecimal(Take());
    }
    return true;
  }

  bool ReadHalfOfDay() {
    const char half = AsciiUpper(Take());
    if (half != 'A' && half != 'P') return false;
    // Literals are compared exactly, so taking the M from both sides here is what lets "pm" fit
    // "9M". If just one side has an M, it stays there for the next element.
    if (StartsWithIgnoringCase(text_, "M") && StartsWithIgnoringCase(picture_, "M")) {
      text_.remove_prefix(1);
      picture_.remove_prefix(1);
    }
    // The hour must have been read already. 12 A becomes 0, 12 P stays 12 and 3 P becomes 15.
    const int hour = moment_.Get(kHour);
    moment_.Set(kHour, (hour == kNoon ? 0 : hour) + (half == 'P' ? kNoon : 0));
    return true;
  }

  bool ReadMonthName() {
    const std::vector<std::string_view> names = ListItems(month_names_);
    for (size_t i = 0; i < names.size(); ++i) {
      // An empty name would match any text, so it is skipped. The first match in list order wins:
      // if "Jan" stands before "January", the text "January" leaves "uary" behind.
      if (names[i].empty() || !text_.starts_with(names[i])) continue;
      text_.remove_prefix(names[i].size());
      // The second twelve names fall on the same months: item 12, counted from 0, is the first
      // month again.
      Store(kMonth, static_cast<int>(i % kMonths) + 1);
      return true;
    }
    return false;
  }

  void Store(int field, int value) {
    moment_.Set(field, value);
    // The defaults fill a field that is still zero, so the order of the fields does not matter: a
    // century or day read later replaces the default, and one read earlier is kept.
    if (field == kYear && moment_.Get(kCentury) == 0) moment_.Set(kCentury, kDefaultCentury);
    if (field == kMonth && moment_.Get(kDay) == 0) moment_.Set(kDay, 1);
  }

  std::string_view text_;
  std::string_view picture_;
  std::string_view month_names_;
  Moment moment_;
};

void AppendField(std::string& text, int field, int value, bool marked) {
  // The century and the year keep both digits without a mark, while the month 3 becomes "3", or
  // "03" after a mark.
  if (value >= 10 || marked || field <= kYear) text += static_cast<char>('0' + value / 10);
  text += static_cast<char>('0' + value % 10);
}

// Empty if there is none.
std::string_view MonthName(std::string_view month_names, int month, bool second_name) {
  const std::vector<std::string_view> names = ListItems(month_names);
  // The second name of month 3 is at position 15. Month 0, as in a time without a date, has no
  // name. The result points into `month_names`, so it outlives the vector.
  const size_t position = static_cast<size_t>(month) + (second_name ? kMonths : 0);
  return month > 0 && position <= names.size() ? names[position - 1] : std::string_view();
}

}  // namespace

std::optional<Digits> CtlParseDigitString(std::string_view text, int count,
                                          std::string_view picture, std::string_view month_names) {
  return Parser(text, picture, month_names).Parse(count);
}

std::optional<std::string> CtlFormatDigitString(DigitText digits, std::string_view picture,
                                                std::string_view month_names) {
  Moment moment(digits);
  // The 24-hour value is kept for choosing A or P, since the Moment's hour is changed next. That
  // change comes before the loop because the hour may stand ahead of the 9 in the picture: 0
  // becomes 12 and 13 becomes 1.
  const int hour = moment.Get(kHour);
  if (picture.find('9') != std::string_view::npos) {
    moment.Set(kHour, hour % kNoon == 0 ? kNoon : hour % kNoon);
  }

  std::string text;
  for (bool marked = false; !picture.empty();) {
    const Element element = TakeElement(picture);
    switch (element.kind) {
      case Kind::kLiteral:
        text += element.character;
        break;
      case Kind::kField:
        AppendField(text, element.number, moment.Get(element.number), marked);
        break;
      case Kind::kDecimals:
        for (int i = 0; i < element.number; ++i) text += moment.TakeDecimal();
        break;
      case Kind::kHalfOfDay: {
        const char half = hour < kNoon ? 'A' : 'P';
        text += marked ? AsciiLower(half) : half;
        break;
      }
      case Kind::kMonthName: {
        const std::string_view name = MonthName(month_names, moment.Get(kMonth), marked);
        if (name.empty()) return std::nullopt;
        text += name;
        break;
      }
      case Kind::kMark:
        break;
    }
    // A mark holds for just the element that follows it.
    marked = element.kind == Kind::kMark;
  }
  return text;
}

int CtlDigitPatternValue(std::string_view picture) {
  int count = kDateCount;
  bool has_date = false;
  while (!picture.empty()) {
    const Element element = TakeElement(picture);
    if (element.kind == Kind::kDecimals) {
      count = std::min(static_cast<int>(kFirstDecimal) + element.number, kMostDigits);
    } else if (element.kind == Kind::kField && element.number >= kHour) {
      // The hour gives 10, the minute 12 and the second 14. Taking the larger keeps the count
      // right when the fields come in another order or after the decimals.
      count = std::max(count, 2 * element.number);
    } else if (element.kind == Kind::kField || element.kind == Kind::kMonthName) {
      has_date = true;
    }
  }
  // Without a date its eight digits are taken off and the sign turns: "5:6:7" gives 8 - 14 = -6. A
  // picture without any field gives 0.
  return has_date ? count : kDateCount - count;
}

}  // namespace qx::ctl
