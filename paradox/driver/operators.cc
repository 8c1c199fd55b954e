/*
 * Carries out the operators of a condition on operands whose values are already at hand.
 * FindOperator looks a code up in kOperators, and the function of that row reads the operands,
 * often coercing them in place, and writes Operation::result. The Outcome it returns tells truth,
 * falsehood or the reason why there is no value. A text result is only a view, into an operand or
 * into Operation::space, so the caller must provide the space that the row asks for and keep it as
 * long as the result.
 */
#include "paradox/driver/operators.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <functional>
#include <optional>
#include <string>

#include "platform/ascii.h"
#include "quarrix/conditions.h"

namespace qx::paradox {
namespace {

// Room for one text in LMBCS. PdxFindText converts two, so the row of OP_FIND asks for twice this.
constexpr size_t kLmbcsSpace = LmbcsSizeFor(kLongestNativeText);

// Keeps the outcome and the number in step: 1 with kTrue, 0 with kFalse. The type differs from
// BOOLEAN where the operator's value is a number, as for a text that is not found.
Outcome Answer(const Operation& operation, bool truth, uint8_t type = BOOLEAN) {
  operation.result.type = type;
  operation.result.number = truth ? 1 : 0;
  return truth ? Outcome::kTrue : Outcome::kFalse;
}

// Gives kTrue even for a value of 0, because here the outcome only says that there is a result.
Outcome Give(const Operation& operation, const Operand& result) {
  operation.result = result;
  return Outcome::kTrue;
}

// PdxChangeCase writes as many bytes as the text has, and this limit keeps it within the space of
// its row.
bool IsUsableText(const Operand& operand) {
  return operand.has_native && operand.native.size() <= kLongestNativeText;
}

// ---- Logic

bool IsTrue(const Operand& operand) {
  // A text is true when it has any bytes, so the text "0" is true while the number 0 is false.
  return operand.has_bytes() ? !operand.native.empty() : operand.number != 0;
}

Outcome And(const Operation& operation) {
  return Answer(operation, IsTrue(operation.operands[0]) && IsTrue(operation.operands[1]));
}

Outcome Or(const Operation& operation) {
  return Answer(operation, IsTrue(operation.operands[0]) || IsTrue(operation.operands[1]));
}

Outcome Not(const Operation& operation) {
  return Answer(operation, !IsTrue(operation.operands[0]));
}

Outcome IsNull(const Operation& operation) {
  return Answer(operation, operation.operands[0].is_blank);
}

// ---- Comparison

using Order = std::partial_ordering;

// A NaN, which is unordered, is neither less nor greater, and so passes the last two.
bool PdxTestEqual(Order order) { return std::is_eq(order); }
bool PdxTestLess(Order order) { return std::is_lt(order); }
bool PdxTestGreater(Order order) { return std::is_gt(order); }
// An unordered pair is not equal, so it passes here too.
bool IsUnequal(Order order) { return !PdxTestEqual(order); }
bool IsAtMost(Order order) { return !PdxTestGreater(order); }
bool IsAtLeast(Order order) { return !PdxTestLess(order); }

// The first pair of bytes that differ after folding decides. If there is none before one text
// ends, the shorter is less: "Ab" against "abc" compares 2 with 3. Bytes are compared unsigned, so
// those above 127 come after ASCII whatever the sign of char.
Order CompareIgnoringCase(std::string_view left, std::string_view right) {
  const auto fold = [](char c) { return static_cast<unsigned char>(AsciiLower(c)); };
  const auto [l, r] = std::ranges::mismatch(left, right, {}, fold, fold);
  if (l == left.end() || r == right.end()) return left.size() <=> right.size();
  return fold(*l) <=> fold(*r);
}

// The bytes that the host knows a text or a byte string by.
std::string HostBytes(const Operand& operand, Converter converter) {
  return operand.stored.empty() ? converter.ToLmbcs(operand.native) : std::string(operand.stored);
}

// Both operands may come back with another type and number, which matters to a caller that uses
// one of them again.
Outcome Test(Operand& left, bool (*relation)(Order), Operand& right, Converter converter) {
  const Outcome coerced = PdxCoerceOperands(left, right);
  // A number and a text end here as kFalse before the relation is asked, so they are not even
  // unequal.
  if (coerced != Outcome::kTrue) return coerced;
  Order order = left.number <=> right.number;
  if (left.is_text()) {
    if (!IsUsableText(left) || !IsUsableText(right)) return Outcome::kBadValue;
    order = CompareIgnoringCase(left.native, right.native);
  } else if (left.has_bytes()) {
    // The left operand is a byte string here, and the coercion lets that pass only with a text on
    // the right. The text is therefore brought to the host's bytes.
    order = CompareIgnoringCase(left.stored, HostBytes(right, converter));
  }
  return relation(order) ? Outcome::kTrue : Outcome::kFalse;
}

// Where numbers are compared, the truth comes in their common type.
template <bool (*kRelation)(Order)>
Outcome Compare(const Operation& operation) {
  auto& [left, right, unused] = operation.operands;
  const Outcome outcome = Test(left, kRelation, right, operation.converter);
  if (IsError(outcome)) return outcome;
  // Coercion has left the common type in the left operand: a LONG_INTEGER 3 that equals a DOUBLE 3
  // gives a DOUBLE 1.
  return Answer(operation, outcome == Outcome::kTrue,
                left.family() == FAMILY_NUMBER ? left.type : BOOLEAN);
}

// A test that ends in an error counts as false.
Outcome Between(const Operation& operation) {
  auto& [low, high, tested] = operation.operands;
  // The first test may convert the tested value, for example from seconds to days. The second must
  // start from the value as it was, or the conversion would depend on the lower bound.
  Operand tested_again = tested;
  return Answer(operation,
                Test(low, IsAtMost, tested, operation.converter) == Outcome::kTrue &&
                    Test(high, IsAtLeast, tested_again, operation.converter) == Outcome::kTrue);
}

// No list has more than one element.
Outcome PdxTestIn(const Operation& operation) {
  const Outcome outcome = Compare<PdxTestEqual>(operation);
  // Compare may have left the common numeric type in the result, but membership is a plain truth
  // value.
  operation.result.type = BOOLEAN;
  return outcome;
}

// ---- Arithmetic

bool IsArithmetic(uint8_t type) {
  // BOOLEAN and the date types are left out, so two BOOLEANs can be compared but not added.
  return type == DOUBLE || type == FLOAT || type == LONG_INTEGER || type == SHORT_INTEGER ||
         type == USHORT_INTEGER;
}

// Works in the precision of the type. Integers wrap around.
template <typename Calculate>
double InType(uint8_t type, double left, Calculate calculate, double right) {
  // The operands come as doubles and are narrowed before the calculation. Integers are calculated
  // in 64 bits, which hold the product of two 32-bit values, and are cut down afterwards: 65535 +
  // 1 gives 0 as USHORT_INTEGER, and 32767 + 1 gives -32768 as SHORT_INTEGER.
  if (type == DOUBLE) return calculate(left, right);
  if (type == FLOAT) return calculate(static_cast<float>(left), static_cast<float>(right));
  const int64_t exact = calculate(static_cast<int64_t>(left), static_cast<int64_t>(right));
  if (type == LONG_INTEGER) return static_cast<int32_t>(exact);
  return type == SHORT_INTEGER ? static_cast<int16_t>(exact) : static_cast<uint16_t>(exact);
}

Outcome CoerceForArithmetic(Operand& left, Operand& right) {
  // This must be read before the coercion, which turns a date into a DOUBLE. A date on the left is
  // refused, while one on the right of a number counts as its days.
  const bool begins_with_date = left.family() == FAMILY_DATE;
  const Outcome coerced = PdxCoerceOperands(left, right);
  if (coerced != Outcome::kTrue) return coerced;
  return IsArithmetic(left.type) && !begins_with_date ? Outcome::kTrue : Outcome::kBadOperands;
}

template <typename Calculate>
Outcome PdxArithmetic(const Operation& operation) {
  auto& [left, right, unused] = operation.operands;
  const Outcome coerced = CoerceForArithmetic(left, right);
  if (coerced != Outcome::kTrue) return coerced;
  return Give(operation, {.type = left.type,
                          .number = InType(left.type, left.number, Calculate(), right.number)});
}

// The quotient is a DOUBLE, but that of two integers is a whole one.
Outcome Divide(const Operation& operation) {
  auto& [left, right, unused] = operation.operands;
  const Outcome coerced = CoerceForArithmetic(left, right);
  if (coerced != Outcome::kTrue) return coerced;
  if (right.number == 0) return Outcome::kBadValue;
  // Integers are divided as doubles and cut toward zero, so -7 / 2 gives -3. As the result is a
  // DOUBLE, -2147483648 / -1 gives 2147483648 and does not wrap.
  const double quotient = left.type == DOUBLE || left.type == FLOAT
                              ? InType(left.type, left.number, std::divides<>(), right.number)
                              : std::trunc(left.number / right.number);
  return Give(operation, {.type = DOUBLE, .number = quotient});
}

Outcome Negate(const Operation& operation) {
  const Operand& value = operation.operands[0];
  if (!IsArithmetic(value.type)) return Outcome::kBadOperands;
  // Multiplying by -1 in the type itself makes unsigned values wrap: a USHORT_INTEGER 1 becomes
  // 65535.
  return Give(operation, {.type = value.type,
                          .number = InType(value.type, value.number, std::multiplies<>(), -1)});
}

Outcome Keep(const Operation& operation) {
  // The result is a value of its own and no longer a blank column, so IsNull is false for it.
  operation.operands[0].is_blank = false;
  return Give(operation, operation.operands[0]);
}

// ---- Texts

// Whatever follows the part that the pattern matches does not count. After a mismatch only the last
// percent sign needs to take one byte more: any earlier one could have no better luck.
bool BeginsLike(std::string_view text, std::string_view pattern) {
  // One point in the match: the next byte of the text and the next of the pattern. The saved one
  // tells where to resume after a percent sign.
  struct Place {
    size_t text = 0;
    size_t pattern = 0;
  };
  Place at;
  std::optional<Place> after_percent;
  while (at.pattern < pattern.size()) {
    const char wanted = pattern[at.pattern++];
    if (wanted == '%') {
      after_percent = at;
    } else if (at.text == text.size()) {  // NOLINT(bugprone-branch-clone): a different refusal
      return false;
    } else if (wanted == '_' || wanted == text[at.text]) {
      ++at.text;
    } else if (after_percent) {
      // For the pattern "%bc" and the text "abbc", the saved place moves from 0 to 1 when 'a' is
      // no 'b', and to 2 when the second 'b' is no 'c'. From there "bc" matches.
      ++after_percent->text;
      at = *after_percent;
    } else {
      return false;
    }
  }
  return true;
}

Outcome PdxTestLike(const Operation& operation) {
  const auto& [text, pattern, unused] = operation.operands;
  if (!text.is_text() || !pattern.is_text()) return Outcome::kFalse;
  // The match runs on native bytes with case counted, unlike the comparisons, and an underscore
  // takes one byte.
  if (!IsUsableText(text) || !IsUsableText(pattern)) return Outcome::kBadValue;
  return Answer(operation, BeginsLike(text.native, pattern.native));
}

// The view points to the constant's stored bytes or into `space`, so it is valid only while these
// stay unchanged.
std::optional<std::string_view> AsLmbcs(const Operand& text, Converter converter,
                                        std::span<char> space) {
  if (!IsUsableText(text)) return std::nullopt;
  if (!text.stored.empty()) return text.stored;
  const std::optional<size_t> length = converter.ToLmbcs(text.native, space);
  if (!length) return std::nullopt;
  return std::string_view(space.data(), *length);
}

// This and Length count the bytes of LMBCS.
Outcome PdxFindText(const Operation& operation) {
  const auto& [wanted, text, unused] = operation.operands;
  if (!wanted.is_text() || !text.is_text()) return Outcome::kFalse;
  // The two conversions use opposite ends of the space, so that the second does not overwrite the
  // first. This holds only if the space has at least 2 * kLmbcsSpace bytes.
  const auto needle = AsLmbcs(wanted, operation.converter, operation.space.first(kLmbcsSpace));
  const auto haystack = AsLmbcs(text, operation.converter, operation.space.last(kLmbcsSpace));
  if (!needle || !haystack) return Outcome::kBadValue;
  const size_t offset = haystack->find(*needle);
  if (offset == std::string_view::npos) return Answer(operation, false, USHORT_INTEGER);
  // Positions count from 1, leaving 0 for a text that is not found: "lo" in "hello" has offset 3
  // and gives 4. An empty wanted text gives 1.
  return Give(operation, {.type = USHORT_INTEGER, .number = static_cast<double>(offset + 1)});
}

Outcome Length(const Operation& operation) {
  const Operand& text = operation.operands[0];
  if (!text.is_text()) return Outcome::kFalse;
  // Only the count is wanted, so the conversion gets no space to write to.
  const std::optional<size_t> length =
      text.stored.empty() ? operation.converter.ToLmbcs(text.native, {}) : text.stored.size();
  if (!length) return Outcome::kBadValue;
  return Give(operation, {.type = USHORT_INTEGER, .number = static_cast<double>(*length)});
}

Outcome PdxMidText(const Operation& operation) {
  const auto& [text, start, count] = operation.operands;
  if (!text.is_text()) return Outcome::kFalse;
  if (!IsUsableText(text) || !IsArithmetic(start.type) || !IsArithmetic(count.type)) {
    return Outcome::kBadOperands;
  }
  // The range is checked in doubles, before any cast to size_t, so huge or negative numbers cannot
  // wrap and a NaN fails the comparisons. For "hello", start 2 and count 3 skip 1 byte and give
  // "ell", while start 4 and count 3 need 6 bytes and are refused. A start behind the last byte is
  // refused even for a count of 0.
  const double skipped = std::trunc(start.number) - 1;
  const double taken = std::trunc(count.number);
  const auto length = static_cast<double>(text.native.size());
  const bool lies_within =
      skipped >= 0 && skipped < length && taken >= 0 && skipped + taken <= length;
  if (!lies_within) return Outcome::kBadOperands;
  return Give(operation, {.type = VARYING_LMBCS,
                          .native = text.native.substr(static_cast<size_t>(skipped),
                                                       static_cast<size_t>(taken))});
}

template <char (*kFold)(char)>
Outcome PdxChangeCase(const Operation& operation) {
  const Operand& text = operation.operands[0];
  if (!text.is_text()) return Outcome::kFalse;
  if (!IsUsableText(text)) return Outcome::kBadValue;
  // The operand's text is left alone, and the changed copy lives in the node's space.
  std::ranges::transform(text.native, operation.space.begin(), kFold);
  return Give(operation,
              {.type = VARYING_LMBCS, .native = {operation.space.data(), text.native.size()}});
}

// A row must state the space that its function writes to. For a comparison, `relation` must be the
// test that `apply` is built on, so that both give the same truth.
constexpr Operator kOperators[] = {
    {.code = OP_AND, .apply = And, .is_logic = true},
    {.code = OP_OR, .apply = Or, .is_logic = true},
    {.code = OP_NOT, .apply = Not, .is_logic = true},
    {.code = OP_EQ, .apply = Compare<PdxTestEqual>, .relation = PdxTestEqual},
    {.code = OP_NEQ, .apply = Compare<IsUnequal>, .relation = IsUnequal},
    {.code = OP_LT, .apply = Compare<PdxTestLess>, .relation = PdxTestLess},
    {.code = OP_GT, .apply = Compare<PdxTestGreater>, .relation = PdxTestGreater},
    {.code = OP_LTE, .apply = Compare<IsAtMost>, .relation = IsAtMost},
    {.code = OP_GTE, .apply = Compare<IsAtLeast>, .relation = IsAtLeast},
    {OP_BETWEEN, Between},
    {OP_IN, PdxTestIn},
    {OP_LIKE, PdxTestLike},
    {OP_IS_NULL, IsNull},
    {OP_PLUS, PdxArithmetic<std::plus<>>},
    {OP_MINUS, PdxArithmetic<std::minus<>>},
    {OP_TIMES, PdxArithmetic<std::multiplies<>>},
    {OP_DIV, Divide},
    {OP_POS, Keep},
    {OP_NEG, Negate},
    {OP_FIND, PdxFindText, 2 * kLmbcsSpace},
    {OP_MID, PdxMidText},
    {OP_LENGTH, Length},
    {OP_LOWER, PdxChangeCase<AsciiLower>, kLongestNativeText},
    {OP_UPPER, PdxChangeCase<AsciiUpper>, kLongestNativeText},
};

}  // namespace

const Operator* FindOperator(int16_t code) {
  const Operator* found = std::ranges::find(kOperators, code, &Operator::code);
  return found != std::end(kOperators) ? found : nullptr;
}

}  // namespace qx::paradox
