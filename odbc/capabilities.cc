/*
 * Keeps the one capability bitmap that all connections of the module share, and grows it from what
 * each source answers. It starts with a fixed set; LearnCapabilities then puts questions to a
 * source through SQLGetInfo and adds items, and ApplyCapabilitySettings adds or removes single
 * items by name. Nothing here resets the bitmap, so what one source added is still there for the
 * next. Settings have to be applied after learning, because learning could add back an item that
 * they had deleted.
 */
#include "odbc/capabilities.h"

#include <cstdint>
#include <optional>
#include <span>

#include "platform/ascii.h"
#include "support/kit/capabilities.h"

namespace qx::odbc {
namespace {

// A group may be announced although it has no items.
constexpr void AnnounceGroup(CapabilityBitmap& bitmap, int16_t group) {
  bitmap.dwords[0] |= GroupAnnouncedBit(group);
}

// clang-format off
constexpr CapabilityBitmap InitialCapabilities() {
  CapabilityBitmap bitmap = MakeCapabilities({
      DDL_TBL_CREATE, DDL_TBL_DROP,
      DELETE_SEARCH, UPDATE_SEARCH, INSERT_VALUES, INSERT_QUERY, RETURNS_NRECS,
      QUERY_JOIN, QUERY_WHERE, QUERY_ORDER, QUERY_ALIAS, QUERY_EXPRESSIONS, QUERY_ORDER_NUM,
      WHERE_OPERATOR, WHERE_COLUMN, WHERE_DATA, WHERE_PARAMETER, WHERE_NULL,
      LOGIC_AND, LOGIC_OR, LOGIC_NOT, LOGIC_EQ, LOGIC_NEQ, LOGIC_LT, LOGIC_GT, LOGIC_LTE, LOGIC_GTE,
      LOGIC_LIKE, LOGIC_IS_NULL,
      ARITH_PLUS, ARITH_MINUS, ARITH_TIMES, ARITH_DIV, ARITH_POS, ARITH_NEG,
      SCALAR_COMMA, SCALAR_EXTENDED,
      STMT_HANDLE, STMT_NATIVE,
      CC_ROLLBACK, CC_COMMIT, CC_ISOL_DYNAMIC, CC_CURSOR_STABLE, CC_READ_REPEAT, CC_READ_ONLY,
      CC_EXCLUSIVE,
  });
  // No date item is in the list above: those come from a source's answer or from the settings.
  AnnounceGroup(bitmap, CAPABLE_DATE);
  return bitmap;
}

// What a source has that speaks more than ODBC's minimum grammar.
constexpr Capability kCoreGrammar[] = {
    DDL_TBL_CREATE, DDL_TBL_DROP, DDL_INDEX_ASC, DDL_INDEX_DESC, DDL_INDEX_MULT, DDL_INDEX_A_D,
    DDL_INDEX_UNIQUE, DDL_INDEX_DROP, DDL_VIEW_CREATE, DDL_VIEW_DROP,
    PRIV_GRANT_SELECT, PRIV_GRANT_INSERT, PRIV_GRANT_DELETE, PRIV_GRANT_UPDATE, PRIV_GRANT_PUBLIC,
    PRIV_GRANT_COLS, PRIV_REVOKE_TBL,
    DELETE_POSITION, UPDATE_POSITION,
    QUERY_GROUP, QUERY_HAVING, QUERY_FOR_UPDATE,
    WHERE_QUERY,
    LOGIC_BETWEEN, LOGIC_IN_LIST,
    SCALAR_USERID,
    QUERY_IN_SEARCH, QUERY_EXISTS, QUERY_ALL, QUERY_ANY,
    AGGR_MIN, AGGR_MAX, AGGR_COUNT_STAR, AGGR_AVG, AGGR_SUM, AGGR_DISTINCT, AGGR_COUNT_DISTINCT_COL,
};
// clang-format on

// Any of these bits in an answer of SQLGetInfo gives the item.
struct Feature {
  SQLUINTEGER bits;
  Capability item;
};

constexpr Feature kFetchDirections[] = {
    {SQL_FD_FETCH_PRIOR, FETCH_PREV},        {SQL_FD_FETCH_FIRST, FETCH_FIRST},
    {SQL_FD_FETCH_LAST, FETCH_LAST},         {SQL_FD_FETCH_RELATIVE, FETCH_RELATIVE},
    {SQL_FD_FETCH_ABSOLUTE, FETCH_ABSOLUTE},
};

// ODBC's LOG is the natural logarithm, hence MATH_LN.
constexpr Feature kNumericFunctions[] = {
    {SQL_FN_NUM_ABS, MATH_ABS},   {SQL_FN_NUM_ACOS, MATH_ACOS},   {SQL_FN_NUM_ASIN, MATH_ASIN},
    {SQL_FN_NUM_ATAN, MATH_ATAN}, {SQL_FN_NUM_ATAN2, MATH_ATAN2}, {SQL_FN_NUM_COS, MATH_COS},
    {SQL_FN_NUM_EXP, MATH_EXP},   {SQL_FN_NUM_LOG, MATH_LN},      {SQL_FN_NUM_MOD, MATH_MOD},
    {SQL_FN_NUM_SIN, MATH_SIN},   {SQL_FN_NUM_SQRT, MATH_SQRT},   {SQL_FN_NUM_TAN, MATH_TAN},
    {SQL_FN_NUM_PI, MATH_PI},
};

// A source with only one of the two trim functions still gets STRING_TRIM, since AddFeatures looks
// for any common bit and not for both.
constexpr Feature kStringFunctions[] = {
    {SQL_FN_STR_LOCATE, STRING_FIND},   {SQL_FN_STR_LEFT, STRING_LEFT},
    {SQL_FN_STR_SUBSTRING, STRING_MID}, {SQL_FN_STR_RIGHT, STRING_RIGHT},
    {SQL_FN_STR_LENGTH, STRING_LENGTH}, {SQL_FN_STR_LCASE, STRING_LOWER},
    {SQL_FN_STR_UCASE, STRING_UPPER},   {SQL_FN_STR_LTRIM | SQL_FN_STR_RTRIM, STRING_TRIM},
    {SQL_FN_STR_REPEAT, STRING_REPEAT}, {SQL_FN_STR_REPLACE, STRING_REPLACE},
};

constexpr Feature kDateFunctions[] = {
    {SQL_FN_TD_MONTH, DATE_MONTH},   {SQL_FN_TD_YEAR, DATE_YEAR},
    {SQL_FN_TD_NOW, DATE_NOW},       {SQL_FN_TD_CURDATE, DATE_TODAY},
    {SQL_FN_TD_HOUR, DATE_HOUR},     {SQL_FN_TD_MINUTE, DATE_MINUTE},
    {SQL_FN_TD_SECOND, DATE_SECOND}, {SQL_FN_TD_CURTIME, DATE_CLOCK},
};

// The value is built at compile time, so it is ready before any code of the module runs.
constinit CapabilityBitmap module_capabilities = InitialCapabilities();

// 0 if the source does not tell. ODBC drivers differ in how wide they think an answer is, so it
// gets more room than it should need.
template <typename Answer>
Answer AskSource(const Link& link, SQLUSMALLINT question) {
  // On a 64-bit platform this is 16 bytes for a two-byte answer and 32 for a four-byte one. It
  // starts as zeros, so a driver that writes fewer bytes than expected leaves no stray bits in the
  // rest.
  Answer room[sizeof(SQLULEN)] = {};
  SQLSMALLINT length = 0;
  const SQLRETURN result = SQLGetInfo(link.handle(), question, room, sizeof room, &length);
  return link.Map(result) == RC_OK ? room[0] : 0;
}

void AddFeatures(int16_t group, SQLUINTEGER answer, std::span<const Feature> features) {
  // Any nonzero answer announces the group, even if no entry matches: a source whose only fetch
  // direction is SQL_FD_FETCH_NEXT, which is 1, gets CAPABLE_FETCH announced but no fetch item.
  if (answer != 0) AnnounceGroup(module_capabilities, group);
  for (const Feature& feature : features) {
    if ((answer & feature.bits) != 0) AddCapability(module_capabilities, feature.item);
  }
}

void OdbApplyCapability(std::string_view name, std::string_view action) {
  const std::optional<CapabilityBits> bits = FindCapability(name);
  // An unknown name is passed over, and an action other than these two matches neither test, so a
  // misspelt setting changes nothing and raises no error.
  if (!bits) return;
  if (EqualsIgnoringCase(action, "add")) AddCapability(module_capabilities, *bits);
  if (EqualsIgnoringCase(action, "delete")) RemoveCapability(module_capabilities, *bits);
}

}  // namespace

const CapabilityBitmap& ModuleCapabilities() { return module_capabilities; }

void LearnCapabilities(const Link& link) {
  // SQL_OSC_MINIMUM is 0, which is also what AskSource gives for a refused question, so a source
  // that does not answer counts as one with the minimum grammar.
  if (AskSource<SQLUSMALLINT>(link, SQL_ODBC_SQL_CONFORMANCE) != SQL_OSC_MINIMUM) {
    for (const Capability item : kCoreGrammar) AddCapability(module_capabilities, item);
  }
  const auto mask = [&link](SQLUSMALLINT question) {
    return AskSource<SQLUINTEGER>(link, question);
  };
  // ODBC's fetch directions lie in the low 16 bits. Without the cast, anything that a driver left
  // in the upper half would announce the group.
  AddFeatures(CAPABLE_FETCH, static_cast<uint16_t>(mask(SQL_FETCH_DIRECTION)), kFetchDirections);
  AddFeatures(CAPABLE_MATH, mask(SQL_NUMERIC_FUNCTIONS), kNumericFunctions);
  AddFeatures(CAPABLE_STRING, mask(SQL_STRING_FUNCTIONS), kStringFunctions);
  AddFeatures(CAPABLE_DATE, mask(SQL_TIMEDATE_FUNCTIONS), kDateFunctions);
}

void ApplyCapabilitySettings(const DriverSettings& settings) {
  for (const DriverSettings::Entry& entry : settings.Entries("capabilities")) {
    OdbApplyCapability(entry.name, entry.value);
  }
}

}  // namespace qx::odbc
