#include "standins/tds/operators.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace qx::tds {
namespace {

using sqlite::Token;

// The words that stand between expressions and bind more loosely than any arithmetic.
constexpr std::string_view kKeywords[] = {
    "ALL",   "AND",     "ANY",    "AS",     "ASC",      "BETWEEN", "BY",     "CHECK",     "COLLATE",
    "CROSS", "DEFAULT", "DELETE", "DESC",   "DISTINCT", "ELSE",    "ESCAPE", "EXCEPT",    "EXISTS",
    "FOR",   "FROM",    "GROUP",  "HAVING", "IN",       "INNER",   "INSERT", "INTERSECT", "INTO",
    "IS",    "JOIN",    "LEFT",   "LIKE",   "NOT",      "ON",      "OR",     "ORDER",     "OUTER",
    "RIGHT", "SELECT",  "SET",    "SOME",   "THEN",     "TOP",     "UNION",  "UPDATE",    "VALUES",
    "VIEW",  "WHEN",    "WHERE",  "WITH",
};

// Signs that part expressions: comparisons and the comma.
constexpr std::string_view kSeparators[] = {",", "=", "<", ">", "<=", ">=", "<>", "!=", "!", ";"};

constexpr std::string_view kPlus[] = {"+"};
constexpr std::string_view kAdditive[] = {"+", "-", "&", "|", "^"};
constexpr std::string_view kMultiplicative[] = {"*", "/", "%"};

bool IsAny(const Token& token, std::span<const std::string_view> words) {
  return std::ranges::any_of(words, [&token](std::string_view word) { return token.Is(word); });
}

bool IsKeyword(const Token& token) {
  return token.kind == Token::Kind::kWord && (IsAny(token, kKeywords) || token.Is("CASE"));
}

// Whether an operand can end with this token, so that a sign after it is a binary operator.
bool EndsOperand(const Token& token) {
  if (token.kind == Token::Kind::kSign) return token.Is(")");
  return !IsKeyword(token);
}

bool IsBinary(const std::vector<Token>& tokens, size_t at,
              std::span<const std::string_view> signs) {
  return at > 0 && tokens[at].kind == Token::Kind::kSign && IsAny(tokens[at], signs) &&
         EndsOperand(tokens[at - 1]);
}

bool Opens(const Token& token) { return token.Is("(") || token.Is("CASE"); }
bool Closes(const Token& token) { return token.Is(")") || token.Is("END"); }

bool Parts(const Token& token) { return IsAny(token, kSeparators) || IsKeyword(token); }

// Where the operand that ends just before `at` begins. It takes in operators of its own level,
// which bind to the left.
size_t LeftOperandStart(const std::vector<Token>& tokens, size_t at) {
  int depth = 0;
  for (size_t i = at; i-- > 0;) {
    if (Closes(tokens[i])) ++depth;
    if (Opens(tokens[i]) && --depth < 0) return i + 1;
    if (depth == 0 && Parts(tokens[i]) && !Opens(tokens[i])) return i + 1;
  }
  return 0;
}

// Where the operand that begins at `at` ends: before the next binary operator of `level` or a
// looser one.
size_t RightOperandEnd(const std::vector<Token>& tokens, size_t at,
                       std::span<const std::string_view> level) {
  int depth = 0;
  for (size_t i = at; i < tokens.size(); ++i) {
    if (depth == 0 && i > at) {
      if (Closes(tokens[i]) || (Parts(tokens[i]) && !Opens(tokens[i]))) return i;
      if (IsBinary(tokens, i, kAdditive) || IsBinary(tokens, i, level)) return i;
    }
    if (Opens(tokens[i])) ++depth;
    if (Closes(tokens[i]) && --depth < 0) return i;
  }
  return tokens.size();
}

Token Word(std::string_view text) { return {Token::Kind::kWord, std::string(text)}; }
Token Sign(std::string_view text) { return {Token::Kind::kSign, std::string(text)}; }

void GuardDivisors(std::vector<Token>& tokens) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!IsBinary(tokens, i, kMultiplicative) || tokens[i].Is("*")) continue;
    const size_t end = RightOperandEnd(tokens, i + 1, kMultiplicative);
    tokens.insert(tokens.begin() + static_cast<ptrdiff_t>(end), Sign(")"));
    tokens.insert(tokens.begin() + static_cast<ptrdiff_t>(i + 1), {Word("tds_divisor"), Sign("(")});
  }
}

void CallPlus(std::vector<Token>& tokens) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!IsBinary(tokens, i, kPlus)) continue;
    const size_t start = LeftOperandStart(tokens, i);
    const size_t end = RightOperandEnd(tokens, i + 1, {});
    tokens.insert(tokens.begin() + static_cast<ptrdiff_t>(end), Sign(")"));
    tokens[i] = Sign(",");
    tokens.insert(tokens.begin() + static_cast<ptrdiff_t>(start), {Word("tds_plus"), Sign("(")});
  }
}

}  // namespace

std::vector<Token> WithServerOperators(std::vector<Token> statement) {
  GuardDivisors(statement);
  CallPlus(statement);
  return statement;
}

}  // namespace qx::tds
