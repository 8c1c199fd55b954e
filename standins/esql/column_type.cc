#include "standins/esql/column_type.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/ascii.h"
#include "standins/esql/error.h"
#include "standins/esql/moment.h"
#include "standins/esql/settings.h"

namespace qx::esql {
namespace {

constexpr int kDefaultPrecision = 16;
constexpr int kDefaultMoneyScale = 2;
constexpr int kDefaultFraction = 3;
constexpr int kYearDigits = 4;
constexpr int kFieldDigits = 2;
constexpr int kBlobLength = 32000;  // Sizes the buffers of those who read the catalog.

struct TypeName {
  std::string_view name;
  ColumnType type;
};

constexpr TypeName kTypeNames[] = {
    {"CHAR", {SQLCHAR, 1}},
    {"CHARACTER", {SQLCHAR, 1}},
    {"VARCHAR", {SQLVCHAR, 1}},
    {"SMALLINT", {SQLSMINT, 2}},
    {"INTEGER", {SQLINT, 4}},
    {"INT", {SQLINT, 4}},
    {"SERIAL", {SQLSERIAL, 4}},
    {"FLOAT", {SQLFLOAT, 8}},
    {"SMALLFLOAT", {SQLSMFLOAT, 4}},
    {"REAL", {SQLSMFLOAT, 4}},
    {"DECIMAL", {SQLDECIMAL, 0}},
    {"NUMERIC", {SQLDECIMAL, 0}},
    {"MONEY", {SQLMONEY, 0}},
    {"DATE", {SQLDATE, 4}},
    {"DATETIME", {SQLDTIME, 0}},
    {"INTERVAL", {SQLINTERVAL, 0}},
    {"BYTE", {SQLBYTES, kBlobLength}},
    {"TEXT", {SQLTEXT, kBlobLength}},
};

constexpr std::string_view kFieldNames[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};

void Expect(bool holds, Tokens rest) {
  if (!holds) throw Error{kSyntax, "a column's type " + sqlite::Join(rest)};
}

bool TakeWord(Tokens& tokens, std::string_view word) {
  if (tokens.empty() || !tokens.front().Is(word)) return false;
  tokens = tokens.subspan(1);
  return true;
}

// The numbers in the parentheses that may come next.
std::vector<int> TakeSizes(Tokens& tokens) {
  std::vector<int> sizes;
  if (!TakeWord(tokens, "(")) return sizes;
  do {
    Expect(!tokens.empty(), tokens);
    const std::optional<int> size = TextToNumber<int>(tokens.front().text);
    Expect(size.has_value(), tokens);
    sizes.push_back(*size);
    tokens = tokens.subspan(1);
  } while (TakeWord(tokens, ","));
  Expect(TakeWord(tokens, ")"), tokens);
  return sizes;
}

// A field of a qualifier. Only an interval's first field may have a precision, the number of its
// digits; the default one is put in `leading_digits`.
int TakeField(Tokens& tokens, int* leading_digits = nullptr) {
  for (int field = kYear; field <= kSecond; field += 2) {
    if (!TakeWord(tokens, kFieldNames[field / 2])) continue;
    const std::vector<int> sizes = TakeSizes(tokens);
    Expect(sizes.empty() || (leading_digits && sizes.size() == 1), tokens);
    if (leading_digits) {
      *leading_digits = sizes.empty() ? (field == kYear ? kYearDigits : kFieldDigits) : sizes[0];
      Expect(*leading_digits >= 1 && *leading_digits <= kLongestLeadingField, tokens);
    }
    return field;
  }
  Expect(TakeWord(tokens, "FRACTION"), tokens);
  const std::vector<int> sizes = TakeSizes(tokens);
  const int digits = sizes.empty() ? kDefaultFraction : sizes.front();
  Expect(digits >= 1 && digits <= kFractionDigits, tokens);
  if (leading_digits) *leading_digits = kFieldDigits;
  return kSecond + digits;
}

// A DATETIME's fields have their fixed widths; an INTERVAL's first may be wider or narrower.
int TakeQualifier(Tokens& tokens, bool is_interval) {
  int leading = 0;
  const int first = TakeField(tokens, is_interval ? &leading : nullptr);
  Expect(TakeWord(tokens, "TO"), tokens);
  const int last = TakeField(tokens);
  Expect(first <= last, tokens);
  if (!is_interval) leading = first == kYear ? kYearDigits : kFieldDigits;
  return EsqlQualifier(leading + last - first, first, last);
}

int TakePrecision(Tokens& tokens, int default_scale) {
  const std::vector<int> sizes = TakeSizes(tokens);
  const int precision = sizes.empty() ? kDefaultPrecision : sizes[0];
  const int scale = sizes.size() < 2 ? default_scale : sizes[1];
  Expect(precision >= 1 && precision <= kMaxPrecision, tokens);
  Expect(scale <= precision || scale == kFloatingScale, tokens);
  return EsqlDecimalLength(precision, scale);
}

int TakeWidth(Tokens& tokens, int widest) {
  const std::vector<int> sizes = TakeSizes(tokens);
  const int width = sizes.empty() ? 1 : sizes.front();
  Expect(width >= 1 && width <= widest, tokens);
  return width;
}

}  // namespace

ColumnType ColumnType::Take(Tokens& tokens, bool ansi) {
  const auto* named = std::ranges::find_if(
      kTypeNames, [&](const TypeName& entry) { return TakeWord(tokens, entry.name); });
  Expect(named != std::end(kTypeNames), tokens);
  const int16_t code = named->type.type;
  // SE has neither varying texts nor blobs.
  Expect(IsOnLine() || (code != SQLVCHAR && code != SQLBYTES && code != SQLTEXT), tokens);
  switch (code) {
    case SQLCHAR:
      return {code, TakeWidth(tokens, INT16_MAX)};
    case SQLVCHAR:
      return {code, TakeWidth(tokens, kMaxVaryingLength)};
    case SQLDECIMAL:
      return {code, TakePrecision(tokens, ansi ? 0 : kFloatingScale)};
    case SQLMONEY:
      return {code, TakePrecision(tokens, kDefaultMoneyScale)};
    case SQLDTIME:
      return {code, TakeQualifier(tokens, false)};
    case SQLINTERVAL: {
      // An interval counts either years and months or days and less.
      const ColumnType interval = {code, TakeQualifier(tokens, true)};
      Expect(interval.first_field() > kMonth || interval.last_field() <= kMonth, tokens);
      return interval;
    }
    default:
      return named->type;
  }
}

std::optional<ColumnType> ColumnType::Declared(std::string_view declaration) {
  const std::vector<sqlite::Token> tokens = sqlite::Tokenize(declaration);
  if (tokens.empty()) return std::nullopt;
  Tokens rest = Tokens(tokens).subspan(1);
  const std::vector<int> sizes = TakeSizes(rest);
  if (sizes.size() != 2) return std::nullopt;
  return ColumnType{static_cast<int16_t>(sizes[0]), sizes[1]};
}

std::optional<DecimalNumber> ColumnType::Held(std::string_view text) const {
  std::optional<DecimalNumber> number = DecimalNumber::Read(text);
  if (!number) return std::nullopt;
  const bool is_floating = scale() == kFloatingScale;
  *number = is_floating ? number->RoundedToDigits(precision()) : number->RoundedTo(scale());
  if (number->whole_digits() > precision() - (is_floating ? 0 : scale())) return std::nullopt;
  return number;
}

std::string ColumnType::Declaration() const {
  const std::string sizes = "(" + std::to_string(type) + ", " + std::to_string(length) + ")";
  switch (type) {
    case SQLCHAR:
    case SQLVCHAR:
    case SQLINTERVAL:
      return "TEXT" + sizes + " COLLATE RTRIM";
    case SQLDATE:
    case SQLDTIME:
      return "TEXT" + sizes + " COLLATE moment";
    case SQLFLOAT:
    case SQLSMFLOAT:
      return "REAL" + sizes;
    case SQLBYTES:
    case SQLTEXT:
      return "BLOB" + sizes;
    case SQLDECIMAL:
    case SQLMONEY:
      return "TEXT" + sizes + " COLLATE decimal";
    default:
      return "NUMERIC" + sizes;
  }
}

}  // namespace qx::esql
