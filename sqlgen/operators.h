// The shape in which each operator is written. A, B and C stand for its operands.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "sqlgen/tokens.h"

namespace qx::sqlgen {

enum class Form : uint8_t {
  kLogical,        // A token B
  kComparison,     // A token B
  kArithmetic,     // A token B
  kNot,            // A, negated
  kBetween,        // C BETWEEN A AND B
  kMembership,     // A token(B)
  kList,           // A, B
  kExists,         // EXISTS(A)
  kIsNull,         // A IS NULL
  kQuantified,     // A sign token (C), where B gives the sign
  kWord,           // token
  kCall0,          // token()
  kCall1,          // token(A)
  kCall2,          // token(A, B)
  kCall3,          // token(A, B, C)
  kCallOfTrimmed,  // token(RTRIM(A))
  kTrim,           // RTRIM(LTRIM(A))
  kStuff,          // STUFF(A, X, Y, B), where X and Y are the second and third operand of C
  kConvert,        // CONVERT(type, A), where B gives the type
  kDatePart,       // token(A), or DATEPART(token, A)
  kDistinct,       // A, whose first aggregate takes DISTINCT
  kAggregate,      // token(A)
  kCountRows,      // COUNT(*)
  kWildcard,       // A with a * on the side of the operator that it is an operand of
  kNamedFunction,  // A(B), where A gives the name and B may be absent
};

struct OperatorText {
  int16_t code;
  Form form;
  Token token = Token::kBlank;  // For the forms that have one.
};

// Looks among a dialect's `own` operators, then among those that both dialects write alike.
std::optional<OperatorText> FindOperator(int16_t code, std::span<const OperatorText> own);

}  // namespace qx::sqlgen
