#include "standins/requester/columns.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/ascii.h"
#include "platform/bytes.h"
#include "standins/requester/failure.h"
#include "support/numbers/packed_decimal.h"

namespace qx::requester {
namespace {

using Tokens = std::span<const sqlite::Token>;

struct KnownType {
  std::string_view word;
  ColumnType type;  // With the length that it has unless one is given.
};

constexpr KnownType kKnownTypes[] = {
    {"SMALLINT", {SQL_SMALLINT, "SMALLINT", 2}},
    {"INTEGER", {SQL_INTEGER, "INTEGER", 4}},
    {"INT", {SQL_INTEGER, "INTEGER", 4}},
    {"FLOAT", {SQL_FLOAT, "FLOAT", 8}},
    {"DECIMAL", {SQL_DECIMAL, "DECIMAL", 5}},
    {"CHAR", {SQL_CHAR, "CHAR", 1}},
    {"VARCHAR", {SQL_VARCHAR, "VARCHAR", 254}},
    {"LONGVARCHAR", {SQL_LONG_VARCHAR, "LONGVAR", 32700}},
    {"DATE", {SQL_DATE, "DATE", 10}},
    {"TIME", {SQL_TIME, "TIME", 8}},
    {"TIMESTAMP", {SQL_TIMESTAMP, "TIMESTAMP", 26}},
};

// SQLite keeps a decimal as a double, which is exact to this many digits.
constexpr int16_t kMostDecimalDigits = 15;
constexpr int16_t kLongestText = 4000;

constexpr std::string_view kMidnight = "-00.00.00.000000";
constexpr size_t kDateLength = 10;

bool Takes(Tokens& tokens, std::string_view word) {
  if (tokens.empty() || !tokens.front().Is(word)) return false;
  tokens = tokens.subspan(1);
  return true;
}

bool TakeNumber(Tokens& tokens, int16_t& number) {
  if (tokens.empty()) return false;
  const std::optional<int16_t> read = TextToNumber<int16_t>(tokens.front().text);
  tokens = tokens.subspan(1);
  if (read) number = *read;
  return read.has_value();
}

bool IsSized(SqlType type) {
  return type == SQL_DECIMAL || type == SQL_CHAR || type == SQL_VARCHAR;
}

// What follows "(".
bool TakeSize(Tokens& tokens, ColumnType& column) {
  const bool is_decimal = column.type == SQL_DECIMAL;
  if (!IsSized(column.type) || !TakeNumber(tokens, column.length)) return false;
  if (is_decimal && Takes(tokens, ",") && !TakeNumber(tokens, column.scale)) return false;
  return Takes(tokens, ")") && column.length >= std::max<int16_t>(column.scale, 1) &&
         column.length <= (is_decimal ? kMostDecimalDigits : kLongestText);
}

ByteSpan BytesOf(const SqlVariable& variable) {
  const SqlType type = BaseType(variable.type);
  size_t size = type == SQL_DECIMAL ? DecimalBytes(variable.length) : variable.length;
  if (HasLengthWord(type)) size += sizeof(int16_t);
  return {static_cast<std::byte*>(variable.data), size};
}

double ReadDecimal(ByteView packed, int scale) {
  constexpr int kNegative = 0xD;
  std::string text = (static_cast<int>(packed.back()) & 0xF) == kNegative ? "-" : "";
  for (const std::byte pair : packed) {
    text += static_cast<char>('0' + (static_cast<int>(pair) >> 4));
    text += static_cast<char>('0' + (static_cast<int>(pair) & 0xF));
  }
  text.back() = 'e';
  text += std::to_string(-scale);
  const std::optional<double> number = TextToNumber<double>(text);
  if (!number) throw Failure{Code::kBadVariable};
  return *number;
}

double NumberOf(const sqlite::Value& value) {
  const std::optional<double> number = sqlite::NumberIn(value);
  if (!number) throw Failure{Code::kBadVariable};
  return *number;
}

std::string_view TextOf(const sqlite::Value& value) {
  const std::optional<std::string_view> bytes = sqlite::BytesIn(value);
  if (!bytes) throw Failure{Code::kBadVariable};
  return *bytes;
}

template <typename Integer>
void WriteInteger(double number, ByteSpan bytes) {
  number = std::trunc(number);
  if (number < std::numeric_limits<Integer>::min() ||
      number > std::numeric_limits<Integer>::max()) {
    throw Failure{Code::kDoesNotFit};
  }
  WriteLe<Integer>(bytes, 0, static_cast<Integer>(number));
}

void WriteDecimal(double number, int scale, ByteSpan packed) {
  char text[64];
  const auto [end, error] =
      std::to_chars(text, std::end(text), number, std::chars_format::fixed, scale);
  std::string digits(text, error == std::errc() ? end : text);
  // The zero before the point may be a digit too many.
  if (std::abs(number) < 1 && scale > 0 && digits.find("0.") <= 1)
    digits.erase(digits.find('0'), 1);
  if (NumTextToBcd(digits, packed) != NumResult::kDone) throw Failure{Code::kDoesNotFit};
}

void WritePadded(std::string_view text, ByteSpan bytes) {
  if (text.size() > bytes.size()) throw Failure{Code::kDoesNotFit};
  CopyBytes(AsBytes(text), bytes);
  std::ranges::fill(bytes.subspan(text.size()), std::byte{' '});
}

void WriteCounted(std::string_view text, ByteSpan bytes) {
  if (!Holds(bytes, sizeof(int16_t), text.size())) throw Failure{Code::kDoesNotFit};
  WriteLe<int16_t>(bytes, 0, static_cast<int16_t>(text.size()));
  CopyBytes(AsBytes(text), bytes.subspan(sizeof(int16_t)));
}

}  // namespace

std::string ColumnType::Declaration() const {
  std::string text(type == SQL_LONG_VARCHAR ? "LONG VARCHAR" : name);
  if (is_bit_data) text += " BITS";
  if (!IsSized(type)) return text;
  text += "(" + std::to_string(length);
  if (type == SQL_DECIMAL) text += "," + std::to_string(scale);
  return text + ")";
}

std::optional<ColumnType> TakeColumnType(Tokens& tokens) {
  const std::string prefix = Takes(tokens, "LONG") ? "LONG" : "";
  if (tokens.empty()) return std::nullopt;
  const sqlite::Token word = {sqlite::Token::Kind::kWord, prefix + tokens.front().text};
  const auto* known = std::ranges::find_if(
      kKnownTypes, [&word](const KnownType& candidate) { return word.Is(candidate.word); });
  if (known == std::end(kKnownTypes)) return std::nullopt;
  tokens = tokens.subspan(1);

  ColumnType column = known->type;
  column.is_bit_data = Takes(tokens, "BITS");
  if (Takes(tokens, "(") && !TakeSize(tokens, column)) return std::nullopt;
  if (Takes(tokens, "FOR")) {
    if (!Takes(tokens, "BIT") || !Takes(tokens, "DATA")) return std::nullopt;
    column.is_bit_data = true;
  }
  return column;
}

std::optional<ColumnType> ParseColumnType(std::string_view declaration) {
  const std::vector<sqlite::Token> tokens = sqlite::Tokenize(declaration);
  Tokens rest = tokens;
  return TakeColumnType(rest);
}

std::string CompleteTimestamp(std::string_view text) {
  return std::string(text).append(text.size() == kDateLength ? kMidnight : "");
}

sqlite::Value ReadVariable(const SqlVariable& variable) {
  const SqlType type = BaseType(variable.type);
  if (type == SQL_NO_TYPE) throw Failure{Code::kUnboundMarker};
  if (type != variable.type && *variable.indicator < 0) return {};

  const ByteView bytes = BytesOf(variable);
  switch (type) {
    case SQL_SMALLINT:
      return int64_t{ReadLe<int16_t>(bytes, 0)};
    case SQL_INTEGER:
      return int64_t{ReadLe<int32_t>(bytes, 0)};
    case SQL_FLOAT:
      return ReadLe<double>(bytes, 0);
    case SQL_DECIMAL:
      return ReadDecimal(bytes, DecimalScale(variable.length));
    case SQL_VARCHAR:
    case SQL_LONG_VARCHAR:
      return std::string(AsText(bytes).substr(sizeof(int16_t), ReadLe<uint16_t>(bytes, 0)));
    default:
      return std::string(AsText(bytes));
  }
}

void WriteVariable(const sqlite::Value& value, const SqlVariable& variable) {
  const SqlType type = BaseType(variable.type);
  const bool is_null = std::holds_alternative<std::monostate>(value);
  if (type != variable.type) {
    *variable.indicator = is_null ? -1 : 0;
  } else if (is_null) {
    throw Failure{Code::kNoIndicator};
  }
  if (is_null) return;

  const ByteSpan bytes = BytesOf(variable);
  switch (type) {
    case SQL_SMALLINT:
      return WriteInteger<int16_t>(NumberOf(value), bytes);
    case SQL_INTEGER:
      return WriteInteger<int32_t>(NumberOf(value), bytes);
    case SQL_FLOAT:
      return WriteLe<double>(bytes, 0, NumberOf(value));
    case SQL_DECIMAL:
      return WriteDecimal(NumberOf(value), DecimalScale(variable.length), bytes);
    case SQL_VARCHAR:
    case SQL_LONG_VARCHAR:
      return WriteCounted(TextOf(value), bytes);
    case SQL_TIMESTAMP:
      return WritePadded(CompleteTimestamp(TextOf(value)), bytes);
    default:
      return WritePadded(TextOf(value), bytes);
  }
}

}  // namespace qx::requester
