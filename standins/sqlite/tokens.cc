#include "standins/sqlite/tokens.h"

#include <algorithm>

#include "platform/ascii.h"
#include "standins/sqlite/sqlite.h"

namespace qx::sqlite {
namespace {

constexpr std::string_view kDoubleSigns[] = {"<>", "<=", ">=", "!=", "||"};

bool IsWordCharacter(char c) {
  return IsAsciiAlnum(c) || !IsAscii(c) ||
         std::string_view("_$#@").find(c) != std::string_view::npos;
}

std::string_view After(std::string_view sql, std::string_view end) {
  const size_t found = sql.find(end);
  return found == std::string_view::npos ? "" : sql.substr(found + end.size());
}

std::string_view SkipBlanksAndComments(std::string_view sql) {
  while (true) {
    sql.remove_prefix(std::min(sql.find_first_not_of(" \t\r\n\f"), sql.size()));
    if (sql.starts_with("--")) {
      sql = After(sql, "\n");
    } else if (sql.starts_with("/*")) {
      sql = After(sql.substr(2), "*/");
    } else {
      return sql;
    }
  }
}

size_t QuotedLength(std::string_view sql) {
  const char quote = sql.front();
  size_t length = 0;
  // A doubled quote is a text that ends where the next begins.
  while (length < sql.size() && sql[length] == quote) {
    const size_t closing = sql.find(quote, length + 1);
    if (closing == std::string_view::npos) {
      throw Error(Error::Kind::kSyntax, "a quote is not closed", std::string(sql));
    }
    length = closing + 1;
  }
  return length;
}

size_t NumberLength(std::string_view sql) {
  const bool hexadecimal = StartsWithIgnoringCase(sql, "0x");
  size_t length = 1;
  for (; length < sql.size(); ++length) {
    const char c = sql[length];
    const bool signs_exponent =
        (c == '+' || c == '-') && !hexadecimal && AsciiUpper(sql[length - 1]) == 'E';
    if (!IsAsciiAlnum(c) && c != '.' && !signs_exponent) break;
  }
  return length;
}

Token FirstToken(std::string_view sql) {
  const auto token = [sql](Token::Kind kind, size_t length) {
    return Token{kind, std::string(sql.substr(0, length))};
  };
  const char first = sql.front();
  if (first == '\'') return token(Token::Kind::kText, QuotedLength(sql));
  if (first == '"') return token(Token::Kind::kDoubleQuoted, QuotedLength(sql));
  if (IsAsciiDigit(first) || (first == '.' && sql.size() > 1 && IsAsciiDigit(sql[1]))) {
    return token(Token::Kind::kNumber, NumberLength(sql));
  }
  if (IsWordCharacter(first)) {
    return token(Token::Kind::kWord, std::ranges::find_if_not(sql, IsWordCharacter) - sql.begin());
  }
  return token(Token::Kind::kSign, std::ranges::count(kDoubleSigns, sql.substr(0, 2)) > 0 ? 2 : 1);
}

}  // namespace

bool Token::Is(std::string_view word_or_sign) const {
  return EqualsIgnoringCase(text, word_or_sign);
}

std::string Token::Unquoted() const {
  if (kind != Kind::kText && kind != Kind::kDoubleQuoted) return text;
  std::string inner;
  for (size_t i = 1; i + 1 < text.size(); i += text[i] == text.front() ? 2 : 1) inner += text[i];
  return inner;
}

std::vector<Token> Tokenize(std::string_view sql) {
  std::vector<Token> tokens;
  while (!(sql = SkipBlanksAndComments(sql)).empty()) {
    sql.remove_prefix(tokens.emplace_back(FirstToken(sql)).text.size());
  }
  return tokens;
}

std::string Join(std::span<const Token> tokens) {
  std::string sql;
  for (const Token& token : tokens) sql.append(sql.empty() ? "" : " ").append(token.text);
  return sql;
}

size_t Find(std::span<const Token> tokens, std::string_view word_or_sign, size_t start) {
  int depth = 0;
  for (size_t i = start; i < tokens.size(); ++i) {
    if (depth == 0 && tokens[i].Is(word_or_sign)) return i;
    if (tokens[i].Is("(")) ++depth;
    if (tokens[i].Is(")") && --depth < 0) break;
  }
  return tokens.size();
}

std::vector<std::span<const Token>> Split(std::span<const Token> tokens,
                                          std::string_view separator) {
  std::vector<std::span<const Token>> runs;
  for (size_t start = 0; start < tokens.size();) {
    const size_t end = Find(tokens, separator, start);
    runs.push_back(tokens.subspan(start, end - start));
    start = end + 1;
  }
  return runs;
}

std::string Quote(std::string_view text, char quote) {
  std::string quoted(1, quote);
  for (const char c : text) quoted.append(c == quote ? 2 : 1, c);
  return quoted + quote;
}

}  // namespace qx::sqlite
