#include "standins/esql/definitions.h"

#include <vector>

#include "platform/ascii.h"
#include "standins/esql/error.h"
#include "standins/esql/rewriter.h"
#include "standins/esql/settings.h"

namespace qx::esql {
namespace {

using sqlite::Database;
using sqlite::Find;
using sqlite::Join;
using sqlite::Quote;
using sqlite::Split;

// Where the object's name stands in CREATE TABLE t, DROP VIEW v and their like.
constexpr size_t kName = 2;

// Names are kept in lower case.
std::string NameAt(Tokens tokens, size_t position) {
  if (position >= tokens.size()) throw Error{kSyntax, Join(tokens)};
  const sqlite::Token& name = tokens[position];
  if (name.kind != sqlite::Token::Kind::kWord) throw Error{kSyntax, Join(tokens)};
  if (name.text.size() > kMaxNameLength || name.Is("systables") || name.Is("syscolumns")) {
    throw Error{kBadName, name.text};
  }
  return AsciiLower(name.text);
}

// The entries of the list that opens at `position` and ends the tokens.
std::vector<Tokens> ListAt(Tokens tokens, size_t position) {
  if (!HasWords(tokens, position, {"("}) || Find(tokens, ")", position + 1) != tokens.size() - 1) {
    throw Error{kSyntax, Join(tokens)};
  }
  return Split(tokens.subspan(position + 1, tokens.size() - position - 2), ",");
}

void Append(std::string& list, const std::string& entry) {
  list += (list.empty() ? "" : ", ") + entry;
}

std::string ColumnSql(Tokens column, bool ansi) {
  for (const char* constraint : {"UNIQUE", "PRIMARY", "CHECK"}) {
    if (HasWords(column, 0, {constraint})) return RewriteExpressions(column);
  }
  const std::string name = NameAt(column, 0);
  Tokens rest = column.subspan(1);
  const ColumnType type = ColumnType::Take(rest, ansi);
  const bool is_blob = type.type == SQLBYTES || type.type == SQLTEXT;
  return name + " " + type.Declaration() + (type.type == SQLSERIAL ? " DEFAULT 0 " : " ") +
         RewriteExpressions(rest) + "CONSTRAINT " + Quote(is_blob ? kBlobConstraint : name, '"') +
         " CHECK (fits(" + name + ", " + std::to_string(type.type) + ", " +
         std::to_string(type.length) + "))";
}

std::string TriggerName(const std::string& table, std::string_view purpose) {
  return Quote(table + " " + std::string(purpose), '"');
}

constexpr std::string_view kSerialTrigger = "serial";
constexpr std::string_view kStoredOnInsert = "stored on insert";
constexpr std::string_view kStoredOnUpdate = "stored on update";

// The columns that keep less than they are given, as the server converts what it stores.
bool IsConverted(int16_t type) {
  switch (type) {
    case SQLCHAR:
    case SQLVCHAR:
    case SQLSMINT:
    case SQLINT:
    case SQLSERIAL:
    case SQLDECIMAL:
    case SQLMONEY:
    case SQLDATE:
      return true;
    default:
      return false;
  }
}

void DropTriggers(const Database& db, const std::string& table) {
  for (const std::string_view purpose : {kSerialTrigger, kStoredOnInsert, kStoredOnUpdate}) {
    db.Run("DROP TRIGGER IF EXISTS " + TriggerName(table, purpose));
  }
}

// A SERIAL that is left out, null or 0 becomes one more than the highest; a table has one at most.
// Every other value is kept as its column keeps it.
void AddTriggers(const Database& db, const std::string& table) {
  sqlite::Statement columns = db.Prepare("SELECT name, type FROM pragma_table_info(?)");
  columns.Bind({table});
  std::string serials;
  std::string conversions;
  int serial_count = 0;
  while (columns.Step()) {
    const std::optional<ColumnType> type = ColumnType::Declared(columns.Bytes(1));
    if (!type) continue;
    const std::string name(columns.Bytes(0));
    if (IsConverted(type->type)) {
      Append(conversions, name + " = stored(" + name + ", " + std::to_string(type->type) + ", " +
                              std::to_string(type->length) + ")");
    }
    if (type->type != SQLSERIAL) continue;
    if (++serial_count > 1) throw Error{kTwoSerials, table};
    serials.append("UPDATE ").append(table).append(" SET ").append(name);
    serials.append(" = (SELECT max(0, ifnull(max(").append(name).append("), 0)) + 1 FROM ");
    serials.append(table).append(") WHERE rowid = new.rowid AND ifnull(").append(name);
    serials.append(", 0) = 0; ");
  }
  const auto add = [&](std::string_view purpose, std::string_view event, const std::string& body) {
    db.Run("CREATE TRIGGER " + TriggerName(table, purpose) + " AFTER " + std::string(event) +
           " ON " + table + " BEGIN " + body + "END");
  };
  if (!serials.empty()) add(kSerialTrigger, "INSERT", serials);
  if (conversions.empty()) return;
  const std::string conversion =
      "UPDATE " + table + " SET " + conversions + " WHERE rowid = new.rowid; ";
  add(kStoredOnInsert, "INSERT", conversion);
  add(kStoredOnUpdate, "UPDATE", conversion);
}

void CreateTable(const Database& db, Tokens statement, bool ansi) {
  const std::string table = NameAt(statement, kName);
  std::string columns;
  for (const Tokens column : ListAt(statement, kName + 1)) Append(columns, ColumnSql(column, ansi));
  db.Run("CREATE TABLE " + table + " (" + columns + ")");
  AddTriggers(db, table);
}

// SQLite would accept a view of what is not there.
void AddView(const Database& db, const std::string& name, const std::string& definition) {
  db.Run("CREATE VIEW " + name + definition);
  db.Run("SELECT * FROM " + name + " LIMIT 0");
}

void CreateView(const Database& db, Tokens statement) {
  const size_t as = Find(statement, "AS");
  std::string columns;
  if (as != kName + 1) {
    // The server takes names only; the types are those of the query.
    for (const Tokens column : ListAt(statement.first(as), kName + 1)) {
      if (column.size() != 1) throw Error{kSyntax, Join(column)};
      Append(columns, NameAt(column, 0));
    }
    columns = "(" + columns + ")";
  }
  // No row can be changed through a view, so there is nothing for the option to check.
  const size_t with = Find(statement, "WITH", as);
  if (HasWords(statement, with, {"WITH", "CHECK", "OPTION"})) statement = statement.first(with);
  AddView(db, NameAt(statement, kName), columns + " " + RewriteExpressions(statement.subspan(as)));
}

void CreateSynonym(const Database& db, Tokens statement) {
  if (!HasWords(statement, kName + 1, {"FOR"}) || statement.size() != kName + 3) {
    throw Error{kSyntax, Join(statement)};
  }
  AddView(db, NameAt(statement, kName),
          " AS SELECT * FROM " + NameAt(statement, kName + 2) + " " + std::string(kSynonymMark));
}

void DropSynonym(const Database& db, Tokens statement) {
  const std::string name = NameAt(statement, kName);
  if (SynonymTarget(db, name).empty()) throw Error{kNoTable, name};
  db.Run("DROP VIEW " + Join(statement.subspan(kName)));
}

// SQLite cannot change a column, so the rows move to a new table.
void ModifyColumn(const Database& db, const std::string& table, Tokens column, bool ansi) {
  const std::string name = NameAt(column, 0);
  db.Run("SELECT " + name + " FROM " + table + " LIMIT 0");
  const std::vector<sqlite::Row> schema = db.Run(
      "SELECT sql FROM sqlite_schema WHERE tbl_name = ? AND sql NOT NULL ORDER BY type <> 'table'",
      {table});
  const auto old_table = sqlite::Tokenize(std::get<std::string>(schema.at(0)[0]));
  std::string columns;
  for (const Tokens old : ListAt(old_table, kName + 1)) {
    Append(columns, HasWords(old, 0, {name}) ? ColumnSql(column, ansi) : Join(old));
  }
  db.Run("CREATE TABLE \"old rows\" AS SELECT * FROM " + table);
  db.Run("DROP TABLE " + table);
  db.Run("CREATE TABLE " + table + " (" + columns + ")");
  db.Run("INSERT INTO " + table + " SELECT * FROM \"old rows\"");
  db.Run("DROP TABLE \"old rows\"");
  for (size_t i = 1; i < schema.size(); ++i) db.Run(std::get<std::string>(schema[i][0]));
}

void AlterTable(const Database& db, Tokens statement, bool ansi) {
  constexpr size_t kAction = kName + 1;
  const std::string table = NameAt(statement, kName);
  DropTriggers(db, table);
  for (const Tokens column : ListAt(statement, kAction + 1)) {
    if (statement[kAction].Is("ADD")) {
      db.Run("ALTER TABLE " + table + " ADD COLUMN " + ColumnSql(column, ansi));
    } else if (statement[kAction].Is("DROP")) {
      db.Run("ALTER TABLE " + table + " DROP COLUMN " + Join(column));
    } else if (statement[kAction].Is("MODIFY")) {
      ModifyColumn(db, table, column, ansi);
    } else {
      throw Error{kSyntax, statement[kAction].text};
    }
  }
  AddTriggers(db, table);
}

// RENAME COLUMN t.old TO new
void RenameColumn(const Database& db, Tokens statement) {
  if (!HasWords(statement, kName + 1, {"."}) || Find(statement, "TO") != statement.size() - 2) {
    throw Error{kSyntax, Join(statement)};
  }
  db.Run("ALTER TABLE " + NameAt(statement, kName) + " RENAME COLUMN " +
         NameAt(statement, kName + 2) + " TO " + NameAt(statement, statement.size() - 1));
}

void RunDefinition(const Database& db, Tokens statement, bool ansi) {
  if (HasWords(statement, 0, {"CREATE", "TABLE"})) return CreateTable(db, statement, ansi);
  if (HasWords(statement, 0, {"CREATE", "VIEW"})) return CreateView(db, statement);
  if (HasWords(statement, 0, {"CREATE", "SYNONYM"})) return CreateSynonym(db, statement);
  if (HasWords(statement, 0, {"DROP", "SYNONYM"})) return DropSynonym(db, statement);
  if (HasWords(statement, 0, {"ALTER", "TABLE"})) return AlterTable(db, statement, ansi);
  if (HasWords(statement, 0, {"RENAME", "COLUMN"})) return RenameColumn(db, statement);
  db.Run(Join(statement));
}

}  // namespace

bool IsDefinition(Tokens statement) {
  const sqlite::Token& verb = statement.front();
  if (HasWords(statement, 0, {"CREATE", "DATABASE"})) return false;
  return verb.Is("CREATE") || verb.Is("ALTER") || verb.Is("DROP") || verb.Is("RENAME");
}

void Define(const Database& db, Tokens statement, bool ansi) {
  db.Run("SAVEPOINT definition");
  try {
    RunDefinition(db, statement, ansi);
    db.Run("RELEASE definition");
  } catch (...) {
    sqlite3_exec(db.get(), "ROLLBACK TO definition; RELEASE definition", nullptr, nullptr, nullptr);
    throw;
  }
}

}  // namespace qx::esql
