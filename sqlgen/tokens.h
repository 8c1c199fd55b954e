// The words and signs that statements are made of. The generator writes none of its own, so a
// driver can respell any of them for its data source.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace qx::sqlgen {

// clang-format off
enum class Token : uint8_t {
  // The words of standard SQL.
  kAll, kAnd, kAny, kAs, kAsc, kAuthorization, kAvg, kBegin, kBetween, kBy, kCharType, kCharacter,
  kCheck, kCloseWord, kCobol, kCommit, kContinue, kCount, kCreate, kCurrent, kCursor, kDec,
  kDecimal, kDeclare, kDelete, kDesc, kDistinct, kDouble, kEnd, kEscape, kExec, kExists, kFetch,
  kFloat, kFor, kModify, kFound, kFrom, kGo, kGoto, kGrant, kGroup, kHaving, kIn, kIndicator,
  kInsert, kInt, kInteger, kInto, kIs, kLanguage, kLike, kMax, kMin, kModule, kNot, kNull,
  kNumeric, kOf, kOn, kOpenWord, kOption, kOr, kOrder, kPascal, kPli, kPrecision, kPrivileges,
  kProcedure, kPublic, kReal, kRollback, kSchema, kSection, kSelect, kSet, kSmallint, kSome, kSql,
  kSqlCode, kSqlError, kSum, kTable, kTo, kUnion, kUnique, kUpdate, kUser, kValues, kView,
  kWhenever, kWhere, kWith, kWork,
  // Signs.
  kListSeparator, kOpen, kClose, kLess, kGreater, kPoint, kColon, kEqual, kStar, kPlus, kMinus,
  kSlash, kNotEqual, kGreaterOrEqual, kLessOrEqual, kBlank, kParameter, kSemicolon, kQuote,
  // Functions and the types that CONVERT names.
  kAbs, kAcos, kAsin, kAtan, kAtan2, kCos, kExp, kLn, kLog10, kPi, kMod, kPower, kRound, kSin,
  kSqrt, kTan, kAscii, kChar, kLength, kLower, kUpper, kRtrim, kLtrim, kReplicate, kRight, kStr,
  kStuff, kVarchar, kDateTime, kNow, kConvert,
  // Definitions and rights.
  kDrop, kIndex, kSynonym, kAlter, kAdd, kRename, kComment, kLabel, kColumn, kConnect, kResource,
  kDba, kRevoke,
  // Parts of a date, and the words of a DATETIME qualifier.
  kDatePart, kYearPart, kQuarterPart, kMonthPart, kDayPart, kHourPart, kMinutePart, kSecondPart,
  kWeekdayPart, kYear, kFraction, kMonth,
  // ODBC only.
  kIbmCharset, kUse, kOpenBrace, kCloseBrace, kBackslash, kComma, kSubstr, kFileLocking, kVal,
  kCommaTen, kLeft, kIf, kToday,
};
// clang-format on

inline constexpr size_t kTokenCount = static_cast<size_t>(Token::kToday) + 1;

// The current text of each token. A trailing blank is part of the text.
class SqlTokenTable {
 public:
  static SqlTokenTable Odbc();
  static SqlTokenTable Informix();

  std::string_view operator[](Token token) const { return texts_[static_cast<size_t>(token)]; }

  // Respells the tokens whose text is exactly `current`, if there are any.
  void Replace(std::string_view current, std::string_view replacement);

 private:
  SqlTokenTable() = default;

  std::array<std::string, kTokenCount> texts_;
};

}  // namespace qx::sqlgen
