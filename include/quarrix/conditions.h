// Conditions and expressions: trees that are laid out as arrays of nodes.
#pragma once

#include "quarrix/base.h"
#include "quarrix/values.h"

// Values of `ConditionNode.kind`, each with the member of `ValueData` that it uses.
QX_CONSTANTS(int16_t,
             NODE_OPERATOR = 1,   // op
             NODE_COLUMN = 2,     // item
             NODE_CONSTANT = 3,   // the member for the node's `type`
             NODE_PARAMETER = 4,  // parameter
             NODE_SUBQUERY = 5    // query
);

// Stands for an operand that an operator does not have.
QX_CONSTANTS(int16_t, NO_OPERAND = -1);

// Operator codes. A, B and C are the first, second and third operand. The capabilities tell which
// operators a driver takes. The codes that are left out are reserved.

// Logic and comparison.
QX_CONSTANTS(int16_t,
             OP_AND = 1,       // A AND B
             OP_OR = 2,        // A OR B
             OP_NOT = 3,       // NOT A
             OP_EQ = 4,        // A = B
             OP_NEQ = 5,       // A <> B
             OP_LT = 6,        // A < B
             OP_GT = 7,        // A > B
             OP_LTE = 8,       // A <= B
             OP_GTE = 9,       // A >= B
             OP_BETWEEN = 10,  // C BETWEEN A AND B
             OP_IN = 11,       // A IN (B), where B heads a list
             OP_LIST = 12,     // A, B: links the elements of a list
             OP_LIKE = 14,     // A LIKE B
             OP_EXISTS = 15,   // EXISTS (A), where A is a nested query
             OP_IS_NULL = 16,  // A IS NULL
             OP_ALL = 17,      // A B ALL C, where C is a nested query
             OP_ANY = 18       // A B ANY C, where C is a nested query
);

// Arithmetic and other scalar operators.
QX_CONSTANTS(
    int16_t,
    OP_PLUS = 19,     // A + B
    OP_MINUS = 20,    // A - B
    OP_TIMES = 21,    // A * B
    OP_DIV = 22,      // A / B
    OP_POS = 23,      // +A
    OP_NEG = 24,      // -A
    OP_POWER = 25,    // A to the power B
    OP_CONVERT = 29,  // A in the family of the value type that the integer constant B holds
    OP_USERID = 30,   // the current user
    OP_IF = 31        // if A then B else C
);

// Mathematical functions.
QX_CONSTANTS(int16_t, OP_ABS = 33, OP_ACOS = 34, OP_ASIN = 35, OP_ATAN = 36, OP_ATAN2 = 37,
             OP_COS = 38, OP_EXP = 39, OP_INT = 40, OP_LN = 41, OP_LOG = 42, OP_MOD = 43,
             OP_PI = 44, OP_ROUND = 45, OP_SIN = 46, OP_SQRT = 47, OP_TAN = 48);

// Text functions.
QX_CONSTANTS(int16_t, OP_CAT = 49, OP_FIND = 50, OP_LEFT = 51, OP_MID = 52, OP_RIGHT = 53,
             OP_LENGTH = 54, OP_LOWER = 55, OP_UPPER = 56, OP_TRIM = 57, OP_REPEAT = 58,
             OP_REPLACE = 59, OP_VALUE = 62, OP_STRING = 63, OP_CODE = 64, OP_CHAR = 65);

// Date functions.
QX_CONSTANTS(int16_t, OP_DATE_CREATE = 66, OP_DAY = 67, OP_MONTH = 68, OP_YEAR = 69, OP_NOW = 70,
             OP_TODAY = 71, OP_TIME = 72, OP_HOUR = 73, OP_MINUTE = 74, OP_SECOND = 75,
             OP_CLOCK = 76, OP_WEEKDAY = 77, OP_QUARTER = 78);

// Financial functions.
QX_CONSTANTS(int16_t, OP_CTERM = 79, OP_FV = 80, OP_PMT = 81, OP_PV = 82, OP_RATE = 83, OP_SLN = 84,
             OP_SYD = 85, OP_TERM = 86, OP_VDB = 87);

// Aggregates.
QX_CONSTANTS(int16_t,
             OP_DISTINCT = 88,    // makes the aggregate A count equal values once
             OP_COUNT = 89,       // COUNT(A)
             OP_COUNT_STAR = 90,  // COUNT(*)
             OP_MIN = 91,         // MIN(A)
             OP_MAX = 92,         // MAX(A)
             OP_AVG = 93,         // AVG(A)
             OP_SUM = 94          // SUM(A)
);

// Operators that only the SQL drivers write.
QX_CONSTANTS(int16_t,
             OP_WILDCARD = 102,  // A, with "*" on the side of the comparison it is in
             OP_FUNCTION = 112   // the function that the text constant A names, of the list B
);

QX_BEGIN_RECORDS

// The root of a condition or an expression is node 0. The values of a row change are one array
// with a tree for each listed column: the root of column i is node i.
typedef struct ConditionNode {
  ValueData value;
  uint8_t type;     // Of a constant.
  uint8_t is_null;  // Of a constant. Nonzero: it has no value.
  int16_t kind;     // NODE_*
} ConditionNode;

QX_END_RECORDS
