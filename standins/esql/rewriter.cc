#include "standins/esql/rewriter.h"

#include <algorithm>

#include "platform/ascii.h"
#include "standins/esql/error.h"
#include "standins/esql/settings.h"

namespace qx::esql {
namespace {

using sqlite::Find;
using sqlite::Token;
using Kind = Token::Kind;

// The words that can stand before an operand without being one.
constexpr std::string_view kKeywords[] = {
    "ALL",    "AND",    "BETWEEN", "BY",   "CASE",   "DEFAULT", "DISTINCT", "ELSE",
    "ESCAPE", "HAVING", "IN",      "IS",   "LIKE",   "MATCHES", "NOT",      "ON",
    "OR",     "SELECT", "SET",     "THEN", "VALUES", "WHEN",    "WHERE"};

bool IsArithmetic(const Token& token) {
  return token.Is("+") || token.Is("-") || token.Is("*") || token.Is("/");
}

bool StartsOperand(const Token& token) {
  if (token.kind == Kind::kSign) return token.Is("(");
  return std::ranges::none_of(kKeywords, [&](std::string_view word) { return token.Is(word); });
}

// Takes a constant, a column, a call or a parenthesis from the front.
std::string TakeOperand(Tokens& tokens) {
  size_t open = tokens.front().Is("(") ? 0 : 1;
  while (open > 0 && open + 1 < tokens.size() && tokens[open].Is(".")) open += 2;
  const Tokens name = tokens.first(open);
  tokens = tokens.subspan(open);
  if (!HasWords(tokens, 0, {"("})) {
    // USER is the server's name for the user of the session.
    const bool is_user = name.size() == 1 && name[0].kind == Kind::kWord && name[0].Is("USER");
    return is_user ? sqlite::Quote(UserName()) : sqlite::Join(name);
  }

  const size_t close = Find(tokens, ")", 1);
  if (close == tokens.size()) throw Error{kSyntax, "("};
  Tokens inside = tokens.subspan(1, close - 1);
  tokens = tokens.subspan(close + 1);
  std::string sql = sqlite::Join(name) + "(";
  if (HasWords(name, 0, {"DATEPART"}) && !inside.empty()) {
    sql += sqlite::Quote(inside.front().Unquoted());
    inside = inside.subspan(1);
  }
  return sql + RewriteExpressions(inside) + ")";
}

// Views are read-only in SQLite, so a change has to name the table behind a synonym.
void ResolveSynonym(const sqlite::Database& db, std::vector<Token>& tokens, size_t position) {
  if (position >= tokens.size()) return;
  const std::string name = tokens[position].text;
  const std::string target = SynonymTarget(db, name);
  if (target.empty()) return;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (i == position || HasWords(tokens, i, {name, "."})) tokens[i].text = target;
  }
}

void Insert(std::vector<Token>& tokens, size_t position, std::string_view words) {
  const std::vector<Token> added = sqlite::Tokenize(words);
  tokens.insert(tokens.begin() + static_cast<ptrdiff_t>(position), added.begin(), added.end());
}

Rewritten RewriteQuery(const sqlite::Database& db, std::vector<Token>& tokens) {
  const size_t clause = Find(tokens, "FOR");
  if (!HasWords(tokens, clause, {"FOR", "UPDATE"})) return {.sql = RewriteExpressions(tokens)};
  // The rows of an update cursor come in the order in which they are stored.
  if (Find(tokens, "ORDER") < clause) throw Error{kSyntax, "FOR UPDATE"};
  tokens.resize(clause);
  const size_t from = Find(tokens, "FROM");
  ResolveSynonym(db, tokens, from + 1);
  // In the order of an index, a changed row could come by a second time.
  Insert(tokens, tokens.size(), "ORDER BY rowid");
  Insert(tokens, from, ", rowid");
  return {.sql = RewriteExpressions(tokens), .carries_rowid = true};
}

Rewritten RewriteChange(const sqlite::Database& db, std::vector<Token>& tokens) {
  const size_t table = tokens.front().Is("UPDATE") ? 1 : 2;
  ResolveSynonym(db, tokens, table);
  if (tokens.front().Is("INSERT")) return {.sql = RewriteExpressions(tokens)};

  const size_t alias = table + 1;
  if (alias < tokens.size() && StartsOperand(tokens[alias]) && !tokens[alias].Is("AS")) {
    Insert(tokens, alias, "AS");
  }
  Rewritten result;
  const size_t condition = Find(tokens, "WHERE") + 1;
  if (condition + 3 == tokens.size() && HasWords(tokens, condition, {"CURRENT", "OF"})) {
    result.current_of = tokens.back().text;
    tokens.resize(condition);
    Insert(tokens, condition, "rowid = ?");
  }
  result.sql = RewriteExpressions(tokens);
  return result;
}

// SQLite would read a number with more digits than a double holds as a double, so such a number
// passes as a text, which DECIMAL and MONEY keep exactly and arithmetic reads as a number.
constexpr size_t kExactDigits = 15;

bool IsLongNumber(const Token& token) {
  if (token.kind != Kind::kNumber || token.text.starts_with("0x") || token.text.starts_with("0X")) {
    return false;
  }
  const std::string_view mantissa =
      std::string_view(token.text).substr(0, token.text.find_first_of("eE"));
  const size_t first = mantissa.find_first_not_of("0.");
  if (first == std::string_view::npos) return false;
  return std::ranges::count_if(mantissa.substr(first), IsAsciiDigit) >
         static_cast<ptrdiff_t>(kExactDigits);
}

bool IsComparison(const Token& token) {
  return token.kind == Kind::kSign &&
         (token.Is("=") || token.Is("<>") || token.Is("!=") || token.Is("<") || token.Is(">") ||
          token.Is("<=") || token.Is(">="));
}

bool IsQuantifier(const Token& token) {
  return token.Is("ALL") || token.Is("ANY") || token.Is("SOME");
}

// The words and signs that end the operand before a comparison.
bool EndsOperand(const Token& token) {
  constexpr std::string_view kEnds[] = {"AND",  "OR",   "NOT",  "WHERE",  "HAVING", "ON",
                                        "WHEN", "THEN", "ELSE", "SELECT", ","};
  return std::ranges::any_of(kEnds, [&](std::string_view end) { return token.Is(end); });
}

// Where `a < ALL (query)` stands outside parentheses: the position of its quantifier.
size_t FindQuantified(Tokens tokens) {
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].Is("(")) {
      i = Find(tokens, ")", i + 1);
    } else if (i > 0 && IsQuantifier(tokens[i]) && IsComparison(tokens[i - 1]) &&
               HasWords(tokens, i + 1, {"("})) {
      return i;
    }
  }
  return tokens.size();
}

// Where the operand that ends before `end` starts.
size_t OperandStart(Tokens tokens, size_t end) {
  int depth = 0;
  size_t start = end;
  while (start > 0) {
    const Token& before = tokens[start - 1];
    if (before.Is(")")) ++depth;
    if (before.Is("(") && depth-- == 0) break;
    if (depth == 0 && EndsOperand(before)) break;
    --start;
  }
  return start;
}

// SQLite has neither ALL nor ANY, so each becomes a CASE over two EXISTS that keeps its unknown
// outcome: ALL is false where one comparison is false, ANY true where one is true.
std::string QuantifiedSql(const std::string& operand, const Token& comparison,
                          const Token& quantifier, const std::string& query) {
  const bool is_all = quantifier.Is("ALL");
  const std::string rows = "EXISTS (WITH \"quantified\" (\"quantified value\") AS (" + query +
                           ") SELECT 1 FROM \"quantified\" WHERE (" + operand + " " +
                           comparison.text + " \"quantified value\") IS ";
  const char* decisive = is_all ? "0" : "1";
  return "(CASE WHEN " + rows + decisive + ") THEN " + decisive + " WHEN " + rows +
         "NULL) THEN NULL ELSE " + (is_all ? "1" : "0") + " END) ";
}

}  // namespace

std::vector<Token> ReadStatement(std::string_view text) {
  const std::string user = UserName();
  std::vector<Token> tokens;
  for (Token& token : sqlite::Tokenize(text)) {
    if (token.kind == Kind::kDoubleQuoted) token = {Kind::kText, sqlite::Quote(token.Unquoted())};
    if (IsLongNumber(token)) {
      // A sign that stands before no operand belongs to the number.
      const size_t count = tokens.size();
      const bool is_negative = count > 0 && tokens.back().Is("-") &&
                               (count == 1 || (tokens[count - 2].kind == Kind::kSign
                                                   ? !tokens[count - 2].Is(")")
                                                   : !StartsOperand(tokens[count - 2])));
      if (is_negative) tokens.pop_back();
      token = {Kind::kText, sqlite::Quote((is_negative ? "-" : "") + token.text)};
    }
    if (token.Is(".") && !tokens.empty() && tokens.back().Is(user)) {
      tokens.pop_back();
    } else {
      tokens.push_back(std::move(token));
    }
  }
  if (!tokens.empty() && tokens.back().Is(";")) tokens.pop_back();
  if (tokens.empty()) throw Error{kSyntax, "its start"};
  return tokens;
}

bool HasWords(Tokens tokens, size_t position, std::initializer_list<std::string_view> words) {
  return std::ranges::all_of(words, [&](std::string_view word) {
    return position < tokens.size() && tokens[position++].Is(word);
  });
}

std::string SynonymTarget(const sqlite::Database& db, const std::string& name) {
  const std::vector<sqlite::Row> views = db.Run(
      "SELECT sql FROM sqlite_schema WHERE type = 'view' AND name = ? COLLATE NOCASE", {name});
  if (views.empty()) return "";
  const std::vector<Token> tokens = sqlite::Tokenize(std::get<std::string>(views[0][0]));
  return tokens.back().Is(kSynonymMark) ? tokens[Find(tokens, "FROM") + 1].text : "";
}

std::string RewriteExpressions(Tokens tokens) {
  if (const size_t quantifier = FindQuantified(tokens); quantifier < tokens.size()) {
    const size_t comparison = quantifier - 1;
    const size_t start = OperandStart(tokens, comparison);
    const size_t close = Find(tokens, ")", quantifier + 2);
    if (start == comparison || close == tokens.size())
      throw Error{kSyntax, tokens[quantifier].text};
    const Tokens query = tokens.subspan(quantifier + 2, close - quantifier - 2);
    return RewriteExpressions(tokens.first(start)) +
           QuantifiedSql(RewriteExpressions(tokens.subspan(start, comparison - start)),
                         tokens[comparison], tokens[quantifier], RewriteExpressions(query)) +
           RewriteExpressions(tokens.subspan(close + 1));
  }
  std::string sql;
  std::string check;  // The function that the operator before the next operand asks for.
  while (!tokens.empty()) {
    // The server has MOD, and no sign for it.
    if (tokens.front().Is("%")) throw Error{kSyntax, "%"};
    if (!StartsOperand(tokens.front())) {
      if (!IsArithmetic(tokens.front())) check.clear();
      // SQLite reads `a MATCH b` as a call of the function match, which does what MATCHES does.
      sql += tokens.front().Is("MATCHES") ? "MATCH " : tokens.front().text + " ";
      tokens = tokens.subspan(1);
      continue;
    }
    const std::string operand = TakeOperand(tokens);
    const bool before_operator = !tokens.empty() && IsArithmetic(tokens.front());
    if (before_operator && check.empty()) check = "operand";
    if (check.empty()) {
      sql.append(operand).append(" ");
    } else {
      sql.append(check).append("(").append(operand).append(") ");
    }
    check.clear();
    if (before_operator) check = tokens[0].Is("/") ? "divisor" : "operand";
  }
  return sql;
}

Rewritten Rewrite(const sqlite::Database& db, std::vector<Token> tokens) {
  return tokens.front().Is("SELECT") ? RewriteQuery(db, tokens) : RewriteChange(db, tokens);
}

}  // namespace qx::esql
