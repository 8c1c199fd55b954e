/*
 * Builds the tables that give each token its text: a full set for ODBC, and one for Informix made
 * from it by overriding a few entries. The constant arrays pair texts with tokens, and the
 * builders copy them into strings that the table owns. Replace can therefore change one table
 * without touching the constants or another table. Blanks inside the texts matter, since the
 * statement writers put tokens one after another and rely on them for spacing.
 */
#include "sqlgen/tokens.h"

#include <iterator>

namespace qx::sqlgen {
namespace {

using enum Token;

// The token is named beside its text, so the arrays need not follow the order of the enum. A new
// token needs exactly one entry in the ODBC array: the check below it compares totals only, so a
// token listed twice in place of another would pass and leave the other's text empty.
struct Spelling {
  Token token;
  std::string_view text;
};

// clang-format off
constexpr Spelling kOdbcSpellings[] = {
    // The words of standard SQL.
    {kAll, "ALL "}, {kAnd, "AND "}, {kAny, "ANY "}, {kAs, "AS "}, {kAsc, "ASC"},
    {kAuthorization, "AUTHORIZATION"}, {kAvg, "AVG"}, {kBegin, "BEGIN"}, {kBetween, "BETWEEN "},
    {kBy, "BY "}, {kCharType, "CHAR"}, {kCharacter, "CHARACTER"}, {kCheck, "CHECK"},
    {kCloseWord, "CLOSE"}, {kCobol, "COBOL"}, {kCommit, "COMMIT"}, {kContinue, "CONTINUE"},
    {kCount, "COUNT"}, {kCreate, "CREATE "}, {kCurrent, "CURRENT "}, {kCursor, "CURSOR"},
    {kDec, "DEC"}, {kDecimal, "DECIMAL"}, {kDeclare, "DECLARE"}, {kDelete, "DELETE "},
    {kDesc, "DESC"}, {kDistinct, "DISTINCT "}, {kDouble, "DOUBLE"}, {kEnd, "END"},
    {kEscape, "ESCAPE"}, {kExec, "EXEC"}, {kExists, "EXISTS"}, {kFetch, "FETCH"},
    {kFloat, "FLOAT"}, {kFor, "FOR "}, {kModify, "MODIFY"}, {kFound, "FOUND"}, {kFrom, "FROM "},
    {kGo, "GO"}, {kGoto, "GOTO"}, {kGrant, "GRANT"}, {kGroup, "GROUP "}, {kHaving, "HAVING "},
    {kIn, "IN "}, {kIndicator, "INDICATOR"}, {kInsert, "INSERT "}, {kInt, "INT"},
    {kInteger, "INTEGER"}, {kInto, "INTO "}, {kIs, "IS "}, {kLanguage, "LANGUAGE"},
    {kLike, "LIKE"}, {kMax, "MAX"}, {kMin, "MIN"}, {kModule, "MODULE"}, {kNot, "NOT "},
    {kNull, "NULL "}, {kNumeric, "NUMERIC"}, {kOf, "OF "}, {kOn, "ON "}, {kOpenWord, "OPEN"},
    {kOption, "OPTION"}, {kOr, "OR "}, {kOrder, "ORDER "}, {kPascal, "PASCAL"}, {kPli, "PLI"},
    {kPrecision, "PRECISION"}, {kPrivileges, "PRIVILEGES"}, {kProcedure, "PROCEDURE"},
    {kPublic, "PUBLIC "}, {kReal, "REAL"}, {kRollback, "ROLLBACK"}, {kSchema, "SCHEMA"},
    {kSection, "SECTION"}, {kSelect, "SELECT "}, {kSet, "SET "}, {kSmallint, "SMALLINT"},
    {kSome, "SOME"}, {kSql, "SQL"}, {kSqlCode, "SQLCODE"}, {kSqlError, "SQLERROR"}, {kSum, "SUM"},
    {kTable, "TABLE "}, {kTo, "TO "}, {kUnion, "UNION"}, {kUnique, "UNIQUE "},
    {kUpdate, "UPDATE "}, {kUser, "USER"}, {kValues, "VALUES "}, {kView, "VIEW "},
    {kWhenever, "WHENEVER"}, {kWhere, "WHERE "}, {kWith, "WITH"}, {kWork, "WORK"},
    // Signs.
    {kListSeparator, ", "}, {kOpen, "("}, {kClose, ")"}, {kLess, "<"}, {kGreater, ">"},
    {kPoint, "."}, {kColon, ":"}, {kEqual, "="}, {kStar, "*"}, {kPlus, "+"}, {kMinus, "-"},
    {kSlash, "/"}, {kNotEqual, "<>"}, {kGreaterOrEqual, ">="}, {kLessOrEqual, "<="}, {kBlank, " "},
    {kParameter, "?"}, {kSemicolon, ";"}, {kQuote, "'"},
    // Functions and the types that CONVERT names.
    {kAbs, "ABS"}, {kAcos, "ACOS"}, {kAsin, "ASIN"}, {kAtan, "ATAN"}, {kAtan2, "ATN2"},
    {kCos, "COS"}, {kExp, "EXP"}, {kLn, "LOG"}, {kLog10, "LOG10"}, {kPi, "PI"}, {kMod, "MOD"},
    {kPower, "^"}, {kRound, "ROUND"}, {kSin, "SIN"}, {kSqrt, "SQRT"}, {kTan, "TAN"},
    {kAscii, "ASCII"}, {kChar, "CHAR"}, {kLength, "LENGTH"}, {kLower, "LCASE"}, {kUpper, "UCASE"},
    {kRtrim, "RTRIM"}, {kLtrim, "LTRIM"}, {kReplicate, "REPLICATE"}, {kRight, "RIGHT"},
    {kStr, "STR"}, {kStuff, "STUFF"}, {kVarchar, "VARCHAR"}, {kDateTime, "DATETIME"},
    {kNow, "GETDATE"}, {kConvert, "CONVERT"},
    // Definitions and rights.
    {kDrop, "DROP "}, {kIndex, "INDEX "}, {kSynonym, "SYNONYM "}, {kAlter, "ALTER "},
    {kAdd, "ADD "}, {kRename, "RENAME "}, {kComment, "COMMENT "}, {kLabel, "LABEL "},
    {kColumn, "COLUMN "}, {kConnect, "CONNECT"}, {kResource, "RESOURCE"}, {kDba, "DBA"},
    {kRevoke, "REVOKE "},
    // Parts of a date, and the words of a DATETIME qualifier.
    {kDatePart, "DATEPART"}, {kYearPart, "YEAR"}, {kQuarterPart, "QQ"}, {kMonthPart, "MONTH"},
    {kDayPart, "DAYOFMONTH"}, {kHourPart, "HH"}, {kMinutePart, "MI"}, {kSecondPart, "SS"},
    {kWeekdayPart, "DW"}, {kYear, "YEAR "}, {kFraction, "FRACTION "}, {kMonth, "MONTH "},
    // ODBC only.
    {kIbmCharset, "CHARSET=IBMPC"}, {kUse, "USE"}, {kOpenBrace, "{"}, {kCloseBrace, "}"},
    {kBackslash, "\\"}, {kComma, ","}, {kSubstr, "SUBSTR"}, {kFileLocking, ",LOCKING=FILE"},
    {kVal, "VAL"}, {kCommaTen, ",10"}, {kLeft, "LEFT"}, {kIf, "IIF"}, {kToday, "TODAY"},
};
// clang-format on
static_assert(std::size(kOdbcSpellings) == kTokenCount);

// Only overrides belong here. A token left out keeps its ODBC text, so kLn stays LOG, while kPower
// turns from ^ into POWER.
constexpr Spelling kInformixDifferences[] = {
    {kMod, "MOD"},     {kPower, "POWER"}, {kLength, "DATALENGTH"}, {kLower, "LOWER"},
    {kUpper, "UPPER"}, {kYearPart, "YY"}, {kMonthPart, "MM"},      {kDayPart, "DD"},
};

}  // namespace

SqlTokenTable SqlTokenTable::Odbc() {
  SqlTokenTable table;
  // The token's value is the place in the table, so kAll lands at 0 and kToday in the last place.
  for (const auto& [token, text] : kOdbcSpellings) table.texts_[static_cast<size_t>(token)] = text;
  return table;
}

SqlTokenTable SqlTokenTable::Informix() {
  SqlTokenTable table = Odbc();
  for (const auto& [token, text] : kInformixDifferences) {
    table.texts_[static_cast<size_t>(token)] = text;
  }
  return table;
}

// Compares whole texts, trailing blank included, and changes every match. On a fresh ODBC table,
// CHAR respells both kCharType and kChar, while MONTH respells kMonthPart but not kMonth, whose
// text ends in a blank. The replacement must bring its own trailing blank where the old text had
// one. Calls build on each other: LCASE to UCASE and then UCASE to UPPER leaves both kLower and
// kUpper as UPPER.
void SqlTokenTable::Replace(std::string_view current, std::string_view replacement) {
  // `current` may be a view of the very text that is about to change.
  const std::string wanted(current);
  for (std::string& text : texts_) {
    if (text == wanted) text = replacement;
  }
}

}  // namespace qx::sqlgen
