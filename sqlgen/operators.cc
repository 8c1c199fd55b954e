/*
 * Finds how an operator of a condition is written: the form that its operands take and the token
 * that goes with it. A dialect passes its own entries, which are searched before the common ones,
 * so it can add an operator or replace a common one without touching this table. The result is a
 * description only; no SQL is written here.
 */
#include "sqlgen/operators.h"

#include <algorithm>

#include "quarrix/conditions.h"

namespace qx::sqlgen {
namespace {

// Holds what the dialects share. Operators such as OP_POWER, OP_MOD and OP_LENGTH are absent
// because the dialects write them in their own ways. An entry without a token relies on its form
// alone. Several codes may share a token: OP_CAT is written like OP_PLUS, with a plus sign between
// its operands. The order matters only if a code is repeated, as the first entry would then hide
// the later one.
constexpr OperatorText kCommonOperators[] = {
    {OP_AND, Form::kLogical, Token::kAnd},
    {OP_OR, Form::kLogical, Token::kOr},
    {OP_NOT, Form::kNot},
    {OP_EQ, Form::kComparison, Token::kEqual},
    {OP_NEQ, Form::kComparison, Token::kNotEqual},
    {OP_LT, Form::kComparison, Token::kLess},
    {OP_GT, Form::kComparison, Token::kGreater},
    {OP_LTE, Form::kComparison, Token::kLessOrEqual},
    {OP_GTE, Form::kComparison, Token::kGreaterOrEqual},
    {OP_BETWEEN, Form::kBetween, Token::kBetween},
    {OP_IN, Form::kMembership, Token::kIn},
    {OP_LIST, Form::kList},
    {OP_LIKE, Form::kMembership, Token::kLike},
    {OP_EXISTS, Form::kExists},
    {OP_IS_NULL, Form::kIsNull, Token::kNull},
    {OP_ALL, Form::kQuantified, Token::kAll},
    {OP_ANY, Form::kQuantified, Token::kAny},

    {OP_PLUS, Form::kArithmetic, Token::kPlus},
    {OP_MINUS, Form::kArithmetic, Token::kMinus},
    {OP_TIMES, Form::kArithmetic, Token::kStar},
    {OP_DIV, Form::kArithmetic, Token::kSlash},
    {OP_POS, Form::kCall1, Token::kPlus},
    {OP_NEG, Form::kCall1, Token::kMinus},
    {OP_CONVERT, Form::kConvert},
    {OP_USERID, Form::kWord, Token::kUser},

    {OP_ABS, Form::kCall1, Token::kAbs},
    {OP_ACOS, Form::kCall1, Token::kAcos},
    {OP_ASIN, Form::kCall1, Token::kAsin},
    {OP_ATAN, Form::kCall1, Token::kAtan},
    {OP_ATAN2, Form::kCall2, Token::kAtan2},
    {OP_COS, Form::kCall1, Token::kCos},
    {OP_EXP, Form::kCall1, Token::kExp},
    {OP_LN, Form::kCall1, Token::kLn},
    {OP_LOG, Form::kCall1, Token::kLog10},
    {OP_PI, Form::kCall0, Token::kPi},
    {OP_ROUND, Form::kCall2, Token::kRound},
    {OP_SIN, Form::kCall1, Token::kSin},
    {OP_SQRT, Form::kCall1, Token::kSqrt},
    {OP_TAN, Form::kCall1, Token::kTan},

    {OP_CAT, Form::kArithmetic, Token::kPlus},
    {OP_RIGHT, Form::kCall2, Token::kRight},
    {OP_LOWER, Form::kCall1, Token::kLower},
    {OP_UPPER, Form::kCall1, Token::kUpper},
    {OP_TRIM, Form::kTrim},
    {OP_REPEAT, Form::kCall2, Token::kReplicate},
    {OP_REPLACE, Form::kStuff},
    {OP_CODE, Form::kCall1, Token::kAscii},
    {OP_CHAR, Form::kCall1, Token::kChar},

    {OP_DAY, Form::kDatePart, Token::kDayPart},
    {OP_MONTH, Form::kDatePart, Token::kMonthPart},
    {OP_YEAR, Form::kDatePart, Token::kYearPart},
    {OP_NOW, Form::kCall0, Token::kNow},
    {OP_HOUR, Form::kDatePart, Token::kHourPart},
    {OP_MINUTE, Form::kDatePart, Token::kMinutePart},
    {OP_SECOND, Form::kDatePart, Token::kSecondPart},
    {OP_WEEKDAY, Form::kDatePart, Token::kWeekdayPart},
    {OP_QUARTER, Form::kDatePart, Token::kQuarterPart},

    {OP_DISTINCT, Form::kDistinct},
    {OP_COUNT, Form::kAggregate, Token::kCount},
    {OP_COUNT_STAR, Form::kCountRows},
    {OP_MIN, Form::kAggregate, Token::kMin},
    {OP_MAX, Form::kAggregate, Token::kMax},
    {OP_AVG, Form::kAggregate, Token::kAvg},
    {OP_SUM, Form::kAggregate, Token::kSum},

    {OP_WILDCARD, Form::kWildcard},
    {OP_FUNCTION, Form::kNamedFunction},
};

}  // namespace

// For OP_POWER the Informix entries give a call with two arguments and the ODBC entries give
// arithmetic; with an empty `own` nothing is found.
std::optional<OperatorText> FindOperator(int16_t code, std::span<const OperatorText> own) {
  // The order of the two spans is what gives a dialect's entry precedence over a common one.
  for (const auto operators : {own, std::span<const OperatorText>(kCommonOperators)}) {
    const auto found = std::ranges::find(operators, code, &OperatorText::code);
    // The entry is returned as a copy, so the result stays valid whatever becomes of `own`.
    if (found != operators.end()) return *found;
  }
  // An unknown code is no error at this point; the caller must check for the empty result.
  return std::nullopt;
}

}  // namespace qx::sqlgen
