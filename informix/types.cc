/*
 * Answers questions about types from one constant table, in which each row ties a value type to
 * its name, its column type and its fetch form. The lookups differ only in the field they search
 * by and the field they return, and all go through one template. The driver's entry points wrap
 * these lookups, return RC_OK for unknown types too, and hand texts back through the connection.
 */
#include "informix/types.h"

#include <algorithm>

#include "informix/connection.h"
#include "support/kit/capabilities.h"

namespace qx::informix {
namespace {

struct TypeRow {
  uint8_t type;
  std::string_view name;
  // The plain type that stands in for an extended one, as LONG_INTEGER does for SERIAL. For the
  // other types it is the type itself.
  uint8_t standard_type;
  int16_t column_type;
  // Not unique: INTEGER and SERIAL share CLONGTYPE, and LONGBYTE and LONGTEXT share CLOCATORTYPE.
  int16_t form;
  // Rows that share a form must agree here, because AnnouncedTypeOf searches by form and stops at
  // the first match.
  uint8_t announced;
};

// In the order of GET_TYPE_LIST.
constexpr TypeRow kTypes[] = {
    {DOUBLE, "FLOAT", DOUBLE, SQLFLOAT, CDOUBLETYPE, DOUBLE},
    {FLOAT, "SMALLFLOAT", FLOAT, SQLSMFLOAT, CFLOATTYPE, FLOAT},
    {LONG_INTEGER, "INTEGER", LONG_INTEGER, SQLINT, CLONGTYPE, LONG_INTEGER},
    {SHORT_INTEGER, "SMALLINT", SHORT_INTEGER, SQLSMINT, CSHORTTYPE, SHORT_INTEGER},
    {PACKED_DECIMAL, "DECIMAL", PACKED_DECIMAL, SQLDECIMAL, CDECIMALTYPE, PACKED_DECIMAL},
    {VARYING_LMBCS, "VARCHAR", VARYING_LMBCS, SQLVCHAR, CVCHARTYPE, VARYING_LMBCS},
    {FIXED_LMBCS, "CHARACTER", FIXED_LMBCS, SQLCHAR, CCHARTYPE, FIXED_LMBCS},
    {FIXED_BYTES, "LONGBYTE", FIXED_BYTES, SQLBYTES, CLOCATORTYPE, VARYING_BYTES},
    {BPDATE, "DATE", BPDATE, SQLDATE, CDATETYPE, BPDATE},
    {kSerialType, "SERIAL", LONG_INTEGER, SQLSERIAL, CLONGTYPE, LONG_INTEGER},
    {kMoneyType, "MONEY", PACKED_DECIMAL, SQLMONEY, CMONEYTYPE, kMoneyType},
    {kDateTimeType, "DATETIME", VARYING_LMBCS, SQLDTIME, SQLDTIME, VARYING_BYTES},
    {kIntervalType, "INTERVAL", VARYING_LMBCS, SQLINTERVAL, SQLINTERVAL, VARYING_BYTES},
    {kTextType, "LONGTEXT", VARYING_LMBCS, SQLTEXT, CLOCATORTYPE, VARYING_BYTES},
};

// clang-format off
constexpr CapabilityBitmap kCapabilities = MakeCapabilities({
    DDL_TBL_CREATE, DDL_TBL_DROP, DDL_COL_ADD, DDL_COL_DROP, DDL_INDEX_ASC, DDL_INDEX_DESC,
    DDL_INDEX_UNIQUE, DDL_INDEX_DROP, DDL_VIEW_CREATE, DDL_VIEW_CHECK, DDL_VIEW_DROP,
    DDL_SYN_CREATE, DDL_SYN_DROP, DDL_COMMENT_COL, DDL_LABEL_COL,
    FETCH_PREV, FETCH_FIRST, FETCH_LAST, FETCH_RELATIVE, FETCH_ABSOLUTE,
    DELETE_POSITION, DELETE_SEARCH, UPDATE_POSITION, UPDATE_SEARCH, INSERT_VALUES, RETURNS_NRECS,
    QUERY_JOIN, QUERY_WHERE, QUERY_GROUP, QUERY_HAVING, QUERY_ORDER, QUERY_FOR_UPDATE,
    QUERY_EXPRESSIONS,
    ROWID_FETCH,
    WHERE_OPERATOR, WHERE_COLUMN, WHERE_DATA, WHERE_NULL,
    LOGIC_AND, LOGIC_OR, LOGIC_NOT, LOGIC_EQ, LOGIC_NEQ, LOGIC_LT, LOGIC_GT, LOGIC_LTE, LOGIC_GTE,
    LOGIC_IN_LIST, LOGIC_LIKE, LOGIC_IS_NULL,
    ARITH_PLUS, ARITH_MINUS, ARITH_TIMES, ARITH_DIV, ARITH_POS, ARITH_NEG,
    SCALAR_COMMA, SCALAR_EXTENDED,
    STRING_LENGTH,
    DATE_DAY, DATE_MONTH, DATE_YEAR, DATE_NOW, DATE_TODAY, DATE_TIME, DATE_HOUR, DATE_MINUTE,
    DATE_DATEVAL,
    AGGR_MIN, AGGR_MAX, AGGR_COUNT_STAR, AGGR_AVG, AGGR_SUM, AGGR_DISTINCT,
    STMT_HANDLE, STMT_NATIVE,
    CC_ROLLBACK, CC_COMMIT, CC_ISOL_DYNAMIC, CC_CURSOR_STABLE, CC_READ_REPEAT});
// clang-format on

// The field `wanted` of the first row whose field `key` holds `value`.
template <typename Key, typename Wanted>
std::optional<Wanted> LookUp(Key TypeRow::*key, Key value, Wanted TypeRow::*wanted) {
  // Searches in table order with the member pointer as projection, so the earliest row wins where
  // a key occurs twice.
  const auto* row = std::ranges::find(kTypes, value, key);
  return row != std::end(kTypes) ? std::optional(row->*wanted) : std::nullopt;
}

}  // namespace

// The NOT NULL flag must be off already, as ColumnOf sees to. With it, no row matches and the type
// counts as unknown.
std::optional<uint8_t> CatalogTypeOf(int16_t column_type) {
  return LookUp(&TypeRow::column_type, column_type, &TypeRow::type);
}

std::optional<int16_t> FetchFormOf(int16_t column_type) {
  return LookUp(&TypeRow::column_type, column_type, &TypeRow::form);
}

uint8_t AnnouncedTypeOf(int16_t form) {
  // A form that no row has is announced as plain bytes, so this lookup cannot fail.
  return LookUp(&TypeRow::form, form, &TypeRow::announced).value_or(VARYING_BYTES);
}

std::string_view TypeName(uint8_t type) {
  return LookUp(&TypeRow::type, type, &TypeRow::name).value_or("");
}

int16_t IfxGetCapabilities(IfxConnection& /*connection*/, CapabilityBitmap& capabilities) {
  // The same constant set for every connection, which is why the connection is not looked at.
  capabilities = kCapabilities;
  return RC_OK;
}

int16_t IfxGetTypeList(IfxConnection& connection, HostRef& types) try {
  std::string list;
  // One byte for each type, in row order, so moving a row changes the list that callers get.
  for (const TypeRow& row : kTypes) list += static_cast<char>(row.type);
  types = connection.IfxSetReturnText(list).ref;
  return RC_OK;
} catch (const std::bad_alloc&) {
  Fail(RC_GENERAL_FAILURE);
}

int16_t IfxGetTypeName(IfxConnection& connection, int16_t type, HostRef& name) {
  // Only the low byte of the type counts: 258 is looked up as 2.
  const std::string_view text = TypeName(static_cast<uint8_t>(type));
  // An unknown type gives the null handle together with RC_OK, so callers must test the name and
  // not the status.
  name = text.empty() ? connection.memory.null() : connection.IfxSetReturnNativeText(text).ref;
  return RC_OK;
}

int16_t IfxMapType(IfxConnection& /*connection*/, int16_t type, uint8_t& mapped) {
  // MONEY maps to PACKED_DECIMAL and DATETIME to VARYING_LMBCS. A type without a row maps to 0.
  mapped = LookUp(&TypeRow::type, static_cast<uint8_t>(type), &TypeRow::standard_type).value_or(0);
  return RC_OK;
}

}  // namespace qx::informix
