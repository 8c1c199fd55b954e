#include "standins/esql/server.h"

#include <algorithm>
#include <utility>

#include "standins/esql/definitions.h"
#include "standins/esql/error.h"
#include "standins/esql/functions.h"
#include "standins/esql/system_tables.h"

namespace qx::esql {
namespace {

bool IsChange(Tokens statement) {
  const sqlite::Token& verb = statement.front();
  return verb.Is("INSERT") || verb.Is("UPDATE") || verb.Is("DELETE");
}

// Unlike SQLite, the server leaves no "?" without a value.
void BindEach(sqlite::Statement& statement, const sqlite::Row& values) {
  if (statement.parameter_count() != std::ssize(values)) {
    throw Error{kRefused, "each ? needs a value"};
  }
  statement.Bind(values);
}

// Every statement that is not a query, a change of rows or a definition.
enum class Command { kBegin, kCommit, kRollback, kStartDatabase, kSetIsolation };

bool IsExactly(Tokens statement, std::initializer_list<std::string_view> words) {
  return statement.size() == words.size() && HasWords(statement, 0, words);
}

bool IsIsolationLevel(Tokens level) {
  return IsExactly(level, {"DIRTY", "READ"}) || IsExactly(level, {"COMMITTED", "READ"}) ||
         IsExactly(level, {"CURSOR", "STABILITY"}) || IsExactly(level, {"REPEATABLE", "READ"});
}

// START DATABASE name WITH LOG IN "path" [MODE ANSI]
constexpr size_t kStartedName = 2;
constexpr size_t kLogPath = 6;

bool IsStartDatabase(Tokens statement) {
  const bool ansi = HasWords(statement, kLogPath + 1, {"MODE", "ANSI"});
  return HasWords(statement, 0, {"START", "DATABASE"}) &&
         HasWords(statement, kStartedName + 1, {"WITH", "LOG", "IN"}) &&
         statement.size() == kLogPath + (ansi ? 3 : 1) &&
         statement[kLogPath].kind == sqlite::Token::Kind::kText;
}

Command CommandOf(Tokens statement) {
  if (IsExactly(statement, {"BEGIN", "WORK"})) return Command::kBegin;
  if (IsExactly(statement, {"COMMIT", "WORK"})) return Command::kCommit;
  if (IsExactly(statement, {"ROLLBACK", "WORK"})) return Command::kRollback;
  if (IsStartDatabase(statement)) return Command::kStartDatabase;
  constexpr size_t kLevel = 3;
  if (HasWords(statement, 0, {"SET", "ISOLATION", "TO"}) &&
      IsIsolationLevel(statement.subspan(std::min(kLevel, statement.size())))) {
    return Command::kSetIsolation;
  }
  throw Error{kSyntax, sqlite::Join(statement)};
}

}  // namespace

const DatabaseFiles& Server::SelectDatabase(std::string_view name) {
  DatabaseFiles files(name);
  RequireNoChanges();
  if (files_ && files_->data() == files.data()) {
    if (db().in_transaction()) db().Run("COMMIT");
    in_transaction_ = false;
    return *files_;
  }
  sqlite::Database opened(files.data(), sqlite::Database::IfAbsent::kFail);
  AddFunctions(opened);
  opened.Run("PRAGMA temp_store = MEMORY");
  opened.Run("SELECT count(*) FROM sqlite_schema");  // Fails for a file that is no database.
  Exit();
  db_ = std::move(opened);
  return files_.emplace(std::move(files));
}

void Server::CloseDatabase() {
  RequireNoChanges();
  Exit();
}

void Server::Exit() {
  cursors_.clear();
  statements_.clear();
  db_.reset();
  files_.reset();
  in_transaction_ = false;
  changed_ = false;
}

void Server::Begin() {
  RequireLog();
  if (in_transaction_) throw Error{kInTransaction, ""};
  db().Run("BEGIN");
  in_transaction_ = true;
}

void Server::End(const char* commit_or_rollback) {
  RequireLog();
  if (!in_transaction_) throw Error{kNoTransaction, ""};
  for (const auto& [name, cursor] : cursors_) Close(name);
  if (db().in_transaction()) db().Run(commit_or_rollback);
  in_transaction_ = false;
  changed_ = false;
}

void Server::ExecuteImmediate(std::string_view text) { Run(ReadStatement(text)); }

void Server::Prepare(const std::string& name, std::string_view text) {
  Free(name);
  Prepared prepared = {.tokens = ReadStatement(text)};
  if (prepared.tokens.front().Is("SELECT")) {
    RefreshSystemTables(db(), prepared.tokens);
    prepared.query = Rewrite(db(), prepared.tokens);
    prepared.columns = DescribeQuery(db(), prepared.query.sql);
    if (prepared.query.carries_rowid) prepared.columns.pop_back();
  } else if (IsChange(prepared.tokens)) {
    db().Prepare(Rewrite(db(), prepared.tokens).sql);
  } else if (IsDefinition(prepared.tokens)) {
    TryDefinition(prepared.tokens);
  } else {
    CommandOf(prepared.tokens);
  }
  statements_[name] = std::move(prepared);
}

const EsqlDescriptor& Server::Describe(std::string_view name) {
  Prepared& prepared = StatementNamed(name);
  prepared.described.clear();
  for (const ResultColumn& column : prepared.columns) {
    prepared.described.push_back({.sqltype = column.type.type,
                                  .sqllen = column.type.length,
                                  .sqlname = column.name.c_str()});
  }
  prepared.descriptor = {static_cast<int16_t>(prepared.columns.size()), prepared.described.data()};
  return prepared.descriptor;
}

void Server::Execute(std::string_view name) { Run(StatementNamed(name).tokens); }

void Server::Free(const std::string& name) {
  const auto found = statements_.find(name);
  if (found == statements_.end()) return;
  std::erase_if(cursors_,
                [&](const auto& cursor) { return cursor.second.statement == &found->second; });
  statements_.erase(found);
}

void Server::Declare(const std::string& cursor, const std::string& statement) {
  const Prepared& prepared = StatementNamed(statement);
  if (prepared.columns.empty()) throw Error{kNoStatement, statement};
  cursors_.insert_or_assign(cursor, Cursor{.statement = &prepared});
}

void Server::Open(std::string_view cursor, const sqlite::Row& values) {
  Cursor& opened = CursorNamed(cursor);
  sqlite::Statement rows = db().Prepare(opened.statement->query.sql);
  BindEach(rows, values);
  opened = {.statement = opened.statement, .rows = std::move(rows)};
}

bool Server::Fetch(std::string_view cursor, const EsqlDescriptor& into) {
  Cursor& open = CursorNamed(cursor);
  if (!open.rows) throw Error{kCursorState, std::string(cursor)};
  open.rowid.reset();
  // A step after the end or after a failure would start the query over.
  if (std::exchange(open.at_end, true) || !open.rows->Step()) return false;
  open.at_end = false;
  if (open.statement->query.carries_rowid) {
    const int last = open.rows->column_count() - 1;
    if (!open.rows->IsNull(last)) open.rowid = open.rows->Integer(last);
  }
  DeliverRow(*open.rows, open.statement->columns, into);
  return true;
}

void Server::Close(std::string_view cursor) {
  const auto found = cursors_.find(cursor);
  if (found != cursors_.end()) found->second = {.statement = found->second.statement};
}

const sqlite::Database& Server::db() const {
  if (!db_) throw Error{kNoDatabase, ""};
  return *db_;
}

void Server::RequireLog() const {
  if (!files_) throw Error{kNoDatabase, ""};
  if (!files_->IsLogged()) throw Error{kNoLog, ""};
}

void Server::RequireNoChanges() const {
  if (files_ && changed_) throw Error{kChangesPending, files_->data().stem()};
}

void Server::Run(const std::vector<sqlite::Token>& tokens) {
  if (IsChange(tokens) || IsDefinition(tokens)) {
    if (IsChange(tokens)) {
      ChangeRows(Rewrite(db(), tokens));
    } else {
      Define(db(), tokens);
    }
    changed_ = changed_ || in_transaction_;
    return;
  }
  switch (CommandOf(tokens)) {
    case Command::kBegin:
      return Begin();
    case Command::kCommit:
      return End("COMMIT");
    case Command::kRollback:
      return End("ROLLBACK");
    case Command::kStartDatabase:
      return StartDatabase(tokens);
    case Command::kSetIsolation:
      // SQLite's transactions are serializable, which meets every level.
      return RequireLog();
  }
}

void Server::TryDefinition(Tokens statement) {
  db().Run("SAVEPOINT trial");
  const auto undo = [&] {
    sqlite3_exec(db().get(), "ROLLBACK TO trial; RELEASE trial", nullptr, nullptr, nullptr);
  };
  try {
    Define(db(), statement);
  } catch (const Error& error) {
    undo();
    if (error.code == kSyntax) throw;
    return;  // Whatever else is wrong shows when it runs.
  } catch (const sqlite::Error& error) {
    undo();
    if (ErrorOf(error).code == kSyntax) throw;
    return;
  }
  undo();
}

void Server::ChangeRows(const Rewritten& change) {
  sqlite::Row values;
  if (!change.current_of.empty()) {
    const std::optional<int64_t> rowid = CursorNamed(change.current_of).rowid;
    if (!rowid) throw Error{kCursorState, change.current_of};
    values.emplace_back(*rowid);
  }
  sqlite::Statement statement = db().Prepare(change.sql);
  BindEach(statement, values);
  statement.Step();
}

// SQLite keeps its own journal, so the path is not used.
void Server::StartDatabase(Tokens statement) {
  const bool ansi = HasWords(statement, kLogPath + 1, {"MODE", "ANSI"});
  SelectDatabase(statement[kStartedName].text).StartLog(ansi);
}

Server::Prepared& Server::StatementNamed(std::string_view name) {
  const auto found = statements_.find(name);
  if (found == statements_.end()) throw Error{kNoStatement, std::string(name)};
  return found->second;
}

Server::Cursor& Server::CursorNamed(std::string_view name) {
  const auto found = cursors_.find(name);
  if (found == cursors_.end()) throw Error{kCursorState, std::string(name)};
  return found->second;
}

}  // namespace qx::esql
