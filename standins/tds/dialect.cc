/*
 * Turns a batch in the server's dialect into statements that SQLite can run. ReadBatch makes
 * tokens of the batch, settles names in brackets, cuts it at semicolons and before each verb that
 * begins a statement, and respells every piece. The statements that create or alter a table go on
 * from there through TranslateCreateTable or TranslateAlterTable, which count on the respelling
 * having been done. These give a list of SQL texts to be run in order: the table's own statement
 * first, then the triggers that stand in for column types that SQLite lacks.
 */
#include "standins/tds/dialect.h"

#include <algorithm>
#include <utility>

#include "platform/ascii.h"
#include "standins/tds/conversions.h"
#include "standins/tds/error.h"
#include "standins/tds/operators.h"
#include "standins/tds/types.h"

namespace qx::tds {
namespace {

using sqlite::Find;
using sqlite::Join;
using sqlite::Token;

// Holds because Respell has already taken out an owner: CREATE TABLE dbo.t has t in this place
// too.
constexpr size_t kTableName = 2;  // After CREATE TABLE or ALTER TABLE.

// The words that begin the statements that the server runs.
constexpr std::string_view kVerbs[] = {"ALTER",  "BEGIN",    "COMMIT", "CREATE", "DELETE", "DROP",
                                       "INSERT", "ROLLBACK", "SELECT", "SET",    "UPDATE", "USE"};

[[noreturn]] void RefuseSyntax(Tokens near) {
  throw ServerError{ErrorNumber::kSyntax, "Incorrect syntax near '" + Join(near) + "'."};
}

Token Respell(const Token& token) {
  // Double quotes enclose a text here, whereas SQLite would first look for a column of that name.
  // A name from brackets is in double quotes as well, but its token is a word, so it passes by
  // untouched.
  if (token.kind == Token::Kind::kDoubleQuoted) {
    return {Token::Kind::kText, sqlite::Quote(token.Unquoted())};
  }
  if (token.kind == Token::Kind::kNumber && StartsWithIgnoringCase(token.text, "0x")) {
    return {Token::Kind::kText, "X'" + token.text.substr(2) + "'"};
  }
  if (token.Is("@@version")) return {Token::Kind::kText, "'tdsserver 1.0'"};
  if (token.Is("@@spid")) return {Token::Kind::kNumber, "1"};
  return token;
}

// All tables belong to dbo, and every database shows master's catalog.
std::vector<Token> Respell(Tokens statement) {
  std::vector<Token> tokens;
  for (size_t i = 0; i < statement.size(); ++i) {
    const auto is_point = [&](size_t at) { return at < statement.size() && statement[at].Is("."); };
    const std::string name = NameOf(statement[i]);
    const bool is_owner = EqualsIgnoringCase(name, "dbo") || EqualsIgnoringCase(name, "master");
    // Drops the owner with all the points after it. In master..t both points go at once; in
    // master.dbo.t the loop comes round again for dbo. Either way t alone is left. Without a point
    // after it, dbo is an ordinary name and stays.
    if (!is_point(i + 1) || !is_owner) {
      tokens.push_back(Respell(statement[i]));
    } else {
      while (is_point(i + 1)) ++i;
    }
  }
  return tokens;
}

// A trigger after each insert and update of the row that sets `column` to `value` where `when`.
void AddRowTriggers(std::vector<std::string>& sql, const std::string& table,
                    const std::string& column, const std::string& value, const std::string& when,
                    const std::string& name) {
  // The trigger updates the very row that fired it, found by _rowid_, so the table must have one.
  // The update trigger of a time stamp has no condition and relies on SQLite not firing a trigger
  // from within itself, which is the default while recursive_triggers is off. A condition must
  // bring its own leading AND.
  for (const char* event : {"INSERT", "UPDATE"}) {
    sql.push_back("CREATE TRIGGER " + sqlite::Quote(name + "$" + event, '"') + " AFTER " + event +
                  " ON " + table + " BEGIN UPDATE " + table + " SET " + column + " = " + value +
                  " WHERE _rowid_ = NEW._rowid_" + when + "; END");
  }
}

// Adds to `sql` the triggers that a time stamp needs, and those that make a bit of any number.
std::string ColumnDefinition(const Token& table_name, Tokens column,
                             std::vector<std::string>& sql) {
  const std::string& table = table_name.text;
  if (column.empty()) RefuseSyntax(column);
  // A constraint of the whole table, not a column; it goes through as written.
  if (column.front().Is("PRIMARY") || column.front().Is("UNIQUE")) return Join(column);
  const std::string& name = column.front().text;
  // A column of one word is its own type: a lone timestamp is a column named timestamp of that
  // type. Otherwise the type starts at the second word.
  const std::optional<ColumnType> type = ParseColumnType(column.subspan(column.size() > 1));
  if (!type) RefuseSyntax(column);
  if (type->name == "timestamp") {
    // Eight new random bytes at each insert and update; they show that a row changed, not in which
    // order. The triggers are named after the table alone, as t$INSERT, so a table has room for
    // one such column.
    AddRowTriggers(sql, table, name, "randomblob(8)", "", NameOf(table_name));
    return name + " timestamp";
  }
  if (type->form == Form::kBit) {
    // The check lets any number into a bit column, and the trigger then makes 5 a 1. Null stays
    // null, because NOT IN gives null for it and the row is not matched.
    AddRowTriggers(sql, table, name, "1", " AND " + name + " NOT IN (0, 1)",
                   NameOf(table_name) + "$" + NameOf(column.front()));
  }
  const std::string collation = CollationOf(*type);
  return Join(column) + (collation.empty() ? "" : " COLLATE " + collation) + " CONSTRAINT " + name +
         " CHECK (" + FitsCondition(name, *type) + ")";
}

bool IsVerb(const Token& token) {
  return std::ranges::any_of(kVerbs, [&token](std::string_view verb) { return token.Is(verb); });
}

// Whether a verb at `at` goes on with the statement that began at 0 rather than beginning one: the
// query of an INSERT, a view or a union, the SET of an UPDATE, and ON DELETE or ON UPDATE.
bool ContinuesStatement(Tokens tokens, size_t at) {
  const Token& verb = tokens[at];
  // Needs a token before the verb, so `at` must be at least 1.
  const Token& before = tokens[at - 1];
  const Tokens so_far = tokens.first(at);
  const auto has_no = [so_far](std::string_view word) {
    return Find(so_far, word) == so_far.size();
  };
  if (verb.Is("SELECT")) {
    for (const char* joint : {"UNION", "ALL", "EXCEPT", "INTERSECT", "AS"}) {
      if (before.Is(joint)) return true;
    }
    // Only the first SELECT of an INSERT without VALUES is its query. In INSERT t VALUES (1)
    // SELECT 2 the SELECT begins a new statement, and so does a second SELECT after INSERT t
    // SELECT 1.
    return tokens[0].Is("INSERT") && has_no("VALUES") && has_no("SELECT");
  }
  if (verb.Is("SET")) return tokens[0].Is("UPDATE") && has_no("SET");
  return (verb.Is("UPDATE") || verb.Is("DELETE")) && before.Is("ON");
}

// A batch need not part its statements: as on the real server, each begins with its verb.
size_t EndOfStatement(Tokens tokens) {
  int depth = 0;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i].Is("(")) ++depth;
    if (tokens[i].Is(")")) --depth;
    // A verb inside parentheses belongs to a subquery. The first token never ends a statement, so
    // the result is at least 1 for a batch that is not empty, and the loop in ReadBatch always
    // moves on.
    if (i > 0 && depth == 0 && IsVerb(tokens[i]) && !ContinuesStatement(tokens, i)) return i;
  }
  return tokens.size();
}

// A name in brackets may be a keyword or hold blanks; it becomes one name in SQLite's quotes.
std::vector<Token> WithBracketedNames(std::vector<Token> tokens) {
  std::vector<Token> merged;
  for (size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].Is("[")) {
      merged.push_back(std::move(tokens[i]));
      continue;
    }
    const size_t open = i;
    std::string name;
    for (++i; i < tokens.size() && !tokens[i].Is("]"); ++i) {
      // The tokens no longer hold the blanks, so one is put back between two neighbouring words:
      // [Order Date] becomes "Order Date".
      const bool is_between_words = i > open + 1 && tokens[i].kind == Token::Kind::kWord &&
                                    tokens[i - 1].kind == Token::Kind::kWord;
      name += (is_between_words ? " " : "") + tokens[i].text;
    }
    if (i == tokens.size() || name.empty()) RefuseSyntax(Tokens(tokens).subspan(open));
    // The token is marked as a word on purpose. As a double-quoted one, Respell would turn the
    // name into a text.
    merged.push_back({Token::Kind::kWord, sqlite::Quote(name, '"')});
  }
  return merged;
}

}  // namespace

std::string NameOf(const Token& word) {
  // A bracketed name is a word whose text has double quotes, so it is wrapped again as a quoted
  // token to have them taken off.
  if (word.kind != Token::Kind::kWord || !word.text.starts_with('"')) return word.Unquoted();
  return Token{Token::Kind::kDoubleQuoted, word.text}.Unquoted();
}

std::vector<std::vector<Token>> ReadBatch(std::string_view batch) {
  // Brackets come first, so that a name such as [select] or [a;b] neither begins nor ends a
  // statement. The parts below are views into this vector, which has to outlive them.
  const std::vector<Token> tokens = WithBracketedNames(sqlite::Tokenize(batch));
  std::vector<std::vector<Token>> statements;
  for (const Tokens part : sqlite::Split(tokens, ";")) {
    for (Tokens statement = part; !statement.empty();) {
      const size_t end = EndOfStatement(statement);
      std::vector<Token> respelt = Respell(statement.first(end));
      const bool defines_table = respelt.size() > 1 && respelt[1].Is("TABLE");
      if (!defines_table) respelt = WithServerOperators(std::move(respelt));
      // A piece of which respelling leaves nothing is dropped, so no statement in the result is
      // empty.
      if (!respelt.empty()) statements.push_back(std::move(respelt));
      statement = statement.subspan(end);
    }
  }
  return statements;
}

std::vector<std::string> TranslateCreateTable(Tokens statement) {
  constexpr size_t kFirstColumn = kTableName + 2;
  // The list must open right after the name, and its closing parenthesis must be the last token;
  // anything after it is refused.
  if (Find(statement, "(") != kTableName + 1 ||
      Find(statement, ")", kFirstColumn) + 1 != statement.size()) {
    RefuseSyntax(statement);
  }
  // The first place is kept for the table's statement, as ColumnDefinition appends triggers while
  // the columns are still being read. A trigger can only be created once its table exists.
  std::vector<std::string> sql = {""};
  std::string columns;
  const Tokens list = statement.subspan(kFirstColumn, statement.size() - kFirstColumn - 1);
  for (const Tokens column : sqlite::Split(list, ",")) {
    columns += columns.empty() ? "" : ", ";
    columns += ColumnDefinition(statement[kTableName], column, sql);
  }
  sql.front() = Join(statement.first(kFirstColumn)) + columns + ")";
  return sql;
}

std::vector<std::string> TranslateAlterTable(Tokens statement) {
  constexpr size_t kColumn = kTableName + 2;
  // The size is tested first, so that the word after the name is there to be read. ADD is the one
  // change that is taken, and it needs at least one word after it.
  if (statement.size() <= kColumn || !statement[kTableName + 1].Is("ADD")) RefuseSyntax(statement);
  std::vector<std::string> sql = {""};
  const std::string column =
      ColumnDefinition(statement[kTableName], statement.subspan(kColumn), sql);
  sql.front() = Join(statement.first(kColumn)) + " " + column;
  return sql;
}

}  // namespace qx::tds
