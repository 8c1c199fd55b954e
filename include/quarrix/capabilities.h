// The vocabulary in which a driver tells what it can do.
#pragma once

#include "quarrix/base.h"

// The groups of capabilities. A group's number is the index of its dword in the bitmap.
QX_CONSTANTS(int16_t,
             CAPABLE_DDL = 1,         // Defining tables, indexes, views and synonyms.
             CAPABLE_PRIV = 2,        // Granting and revoking privileges.
             CAPABLE_FETCH = 3,       // Fetch directions other than the next row.
             CAPABLE_UPDATE = 4,      // Changing rows.
             CAPABLE_QUERY = 6,       // The clauses of a query.
             CAPABLE_ROWID = 7,       // Row identifiers.
             CAPABLE_WHERE = 8,       // The kinds of node in a condition.
             CAPABLE_LOGIC = 9,       // Logic and comparison.
             CAPABLE_ARITH = 10,      // Arithmetic.
             CAPABLE_SCALAR = 11,     // Other scalar operators.
             CAPABLE_MATH = 12,       // Mathematical functions.
             CAPABLE_STRING = 13,     // Text functions.
             CAPABLE_DATE = 14,       // Date functions.
             CAPABLE_FINANCIAL = 15,  // Financial functions.
             CAPABLE_SUBQUERY = 16,   // Nested queries.
             CAPABLE_AGGR = 17,       // Aggregates.
             CAPABLE_SET = 18,        // Set operations and outer joins.
             CAPABLE_STMT = 19,       // Prepared statements.
             CAPABLE_CC = 20          // Transactions and locks.
);

// The code of the item at `position` in a group, counted from the top bit of the group's dword.
#define QX_CAPABILITY(group, position) ((group)*32 + (position))

// The items. A code carries both its group and its bit; each item takes the bit below the one
// before it, unless it states its position.
typedef enum Capability {
  DDL_TBL_CREATE = QX_CAPABILITY(CAPABLE_DDL, 0),
  DDL_TBL_RENAME,
  DDL_TBL_DROP,
  DDL_COL_ADD,
  DDL_COL_DROP,
  DDL_COL_RENAME,
  DDL_COL_NULL,
  DDL_COL_LEN,
  DDL_INDEX_ASC,
  DDL_INDEX_DESC,
  DDL_INDEX_MULT,
  DDL_INDEX_A_D,
  DDL_INDEX_UNIQUE,
  DDL_INDEX_EXPR,
  DDL_INDEX_DROP,
  DDL_VIEW_CREATE,
  DDL_VIEW_CHECK,
  DDL_VIEW_DROP,
  DDL_SYN_CREATE,
  DDL_SYN_PUBLIC,
  DDL_SYN_DROP,
  DDL_COMMENT_COL,
  DDL_COMMENT_TBL,
  DDL_LABEL_COL,
  DDL_LABEL_TBL,

  PRIV_GRANT_SELECT = QX_CAPABILITY(CAPABLE_PRIV, 0),
  PRIV_GRANT_INSERT,
  PRIV_GRANT_DELETE,
  PRIV_GRANT_UPDATE,
  PRIV_GRANT_INDEX,
  PRIV_GRANT_ALTER,
  PRIV_GRANT_PUBLIC,
  PRIV_GRANT_GRANT,
  PRIV_GRANT_COLS,
  PRIV_GRANT_DBA,
  PRIV_GRANT_RES,
  PRIV_GRANT_CONN,
  PRIV_REVOKE_TBL,
  PRIV_REVOKE_DBA,

  FETCH_SAME = QX_CAPABILITY(CAPABLE_FETCH, 0),
  FETCH_PREV,
  FETCH_FIRST,
  FETCH_LAST,
  FETCH_RELATIVE,
  FETCH_ABSOLUTE,
  FETCH_ASYNCH,

  DELETE_POSITION = QX_CAPABILITY(CAPABLE_UPDATE, 0),
  DELETE_SEARCH,
  UPDATE_POSITION,
  UPDATE_SEARCH,
  INSERT_VALUES,
  INSERT_QUERY,
  OPEN_TABLE,
  CLOSE_TABLE,
  INSERT_VALUE_EXP,
  RETURNS_NRECS,

  QUERY_BREAK = QX_CAPABILITY(CAPABLE_QUERY, 0),
  QUERY_JOIN,
  QUERY_WHERE,
  QUERY_GROUP,
  QUERY_HAVING,
  QUERY_ORDER,
  QUERY_FOR_UPDATE,
  QUERY_ALIAS,
  QUERY_EXPRESSIONS,
  QUERY_GROUP_NUM,
  QUERY_ORDER_NUM,

  ROWID_FETCH = QX_CAPABILITY(CAPABLE_ROWID, 0),
  ROWID_IN_VIEW,
  ROWID_CHG_ON_UPD,

  WHERE_OPERATOR = QX_CAPABILITY(CAPABLE_WHERE, 0),
  WHERE_COLUMN,
  WHERE_DATA,
  WHERE_PARAMETER,
  WHERE_QUERY,
  WHERE_NULL,

  LOGIC_AND = QX_CAPABILITY(CAPABLE_LOGIC, 0),
  LOGIC_OR,
  LOGIC_NOT,
  LOGIC_EQ,
  LOGIC_NEQ,
  LOGIC_LT,
  LOGIC_GT,
  LOGIC_LTE,
  LOGIC_GTE,
  LOGIC_BETWEEN,
  LOGIC_IN_LIST,
  LOGIC_LIKE,
  LOGIC_LIKE_ESC,
  LOGIC_IS_NULL,

  ARITH_PLUS = QX_CAPABILITY(CAPABLE_ARITH, 0),
  ARITH_MINUS,
  ARITH_TIMES,
  ARITH_DIV,
  ARITH_POS,
  ARITH_NEG,
  ARITH_POWER,

  STRING_CAT = QX_CAPABILITY(CAPABLE_SCALAR, 0),
  SCALAR_USERID,
  SCALAR_IF = QX_CAPABILITY(CAPABLE_SCALAR, 5),
  SCALAR_CHOOSE,
  SCALAR_COMMA,
  SCALAR_EXTENDED,

  MATH_ACOS = QX_CAPABILITY(CAPABLE_MATH, 0),
  MATH_ASIN,
  MATH_ATAN,
  MATH_ATAN2,
  MATH_COS,
  MATH_EXP,
  MATH_INT,
  MATH_LN,
  MATH_LOG,
  MATH_MOD,
  MATH_PI,
  MATH_ROUND,
  MATH_SIN,
  MATH_SQRT,
  MATH_TAN,
  MATH_ABS,

  STRING_FIND = QX_CAPABILITY(CAPABLE_STRING, 0),
  STRING_LEFT,
  STRING_MID,
  STRING_RIGHT,
  STRING_LENGTH,
  STRING_LOWER,
  STRING_UPPER,
  STRING_PROPER,
  STRING_TRIM,
  STRING_REPEAT,
  STRING_REPLACE,
  STRING_EXACT,
  STRING_VALUE,
  STRING_STRING,
  STRING_CODE,
  STRING_CHAR,

  DATE_CREATE = QX_CAPABILITY(CAPABLE_DATE, 0),
  DATE_DAY,
  DATE_MONTH,
  DATE_YEAR,
  DATE_NOW,
  DATE_TODAY,
  DATE_TIME,
  DATE_HOUR,
  DATE_MINUTE,
  DATE_SECOND,
  DATE_CLOCK,
  DATE_WEEKDAY,
  DATE_QUARTER,
  DATE_WEEKBEG = QX_CAPABILITY(CAPABLE_DATE, 14),
  DATE_MONTHBEG,
  DATE_QUARTERBEG,
  DATE_YEARBEG,
  DATE_DATEVAL,
  DATE_TIMEVAL,
  DATE_ADD,
  DATE_TIMEZONE,

  FINANCIAL_CTERM = QX_CAPABILITY(CAPABLE_FINANCIAL, 0),
  FINANCIAL_FV,
  FINANCIAL_PMT,
  FINANCIAL_PV,
  FINANCIAL_RATE,
  FINANCIAL_SLN,
  FINANCIAL_SYD,
  FINANCIAL_TERM,
  FINANCIAL_VDB,

  QUERY_IN_SEARCH = QX_CAPABILITY(CAPABLE_SUBQUERY, 0),
  QUERY_EXISTS,
  QUERY_ALL,
  QUERY_ANY,

  AGGR_MIN = QX_CAPABILITY(CAPABLE_AGGR, 0),
  AGGR_MAX,
  AGGR_COUNT_COL,
  AGGR_COUNT_STAR,
  AGGR_AVG,
  AGGR_SUM,
  AGGR_STD,
  AGGR_SSTD,
  AGGR_VAR,
  AGGR_SVAR,
  AGGR_DISTINCT,
  AGGR_COUNT_DISTINCT_COL,
  AGGR_COUNT_ALL_COL,

  SET_INTERSECT = QX_CAPABILITY(CAPABLE_SET, 0),
  SET_UNION,
  SET_EXCEPT,
  SET_PRESERVE_BOTH,
  SET_PRESERVE_LEFT,
  SET_PRESERVE_RIGHT,
  SET_CASCADE,

  STMT_HANDLE = QX_CAPABILITY(CAPABLE_STMT, 0),
  STMT_NAMED,
  STMT_NUMBERED,
  STMT_MULT_CURSOR,
  STMT_NATIVE,

  CC_ROLLBACK = QX_CAPABILITY(CAPABLE_CC, 0),
  CC_COMMIT,
  CC_ISOL_DYNAMIC = QX_CAPABILITY(CAPABLE_CC, 3),
  CC_CURSOR_STABLE,
  CC_READ_REPEAT,
  CC_READ_ONLY,
  CC_EXCLUSIVE,
  CC_BREAK_TRANS,
  CC_LOCK_TBL,
  CC_BREAK_STMT,
  CC_HOLD_CURSOR,
} Capability;

// Dword g holds the items of group g. Dword 0 has a bit for each group that has any, group 1 in its
// top bit. The dwords of no group are zero.
typedef struct CapabilityBitmap {
  uint32_t dwords[32];
} CapabilityBitmap;

// The index of the dword that holds an item.
QX_INLINE int CapabilityGroup(Capability item) { return item / 32; }

// The item's bit in that dword.
QX_INLINE uint32_t CapabilityMask(Capability item) { return 0x80000000u >> (item % 32); }

// Nonzero when the bitmap announces the item.
QX_INLINE int HasCapability(const CapabilityBitmap* bitmap, Capability item) {
  return (bitmap->dwords[CapabilityGroup(item)] & CapabilityMask(item)) != 0;
}
