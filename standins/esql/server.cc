#include "standins/esql/server.h"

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

}  // namespace

const DatabaseFiles& Server::SelectDatabase(std::string_view name) {
  DatabaseFiles files(name);
  RequireNoChanges();
  if (files_ && files_->data() == files.data()) {
    if (db().in_transaction()) db().Run("COMMIT");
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
}

void Server::Begin() {
  RequireLog();
  if (db().in_transaction()) throw Error{kTransactionState, "is open already"};
  db().Run("BEGIN");
}

void Server::End(const char* commit_or_rollback) {
  RequireLog();
  for (const auto& [name, cursor] : cursors_) Close(name);
  // SQLite ends a transaction by itself after some failures.
  if (db().in_transaction()) db().Run(commit_or_rollback);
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
  if (files_ && sqlite3_txn_state(db().get(), "main") == SQLITE_TXN_WRITE) {
    throw Error{kChangesPending, files_->data().stem()};
  }
}

void Server::Run(const std::vector<sqlite::Token>& tokens) {
  if (IsChange(tokens)) return ChangeRows(Rewrite(db(), tokens));
  if (IsDefinition(tokens)) return Define(db(), tokens);
  if (HasWords(tokens, 0, {"BEGIN", "WORK"})) return Begin();
  if (HasWords(tokens, 0, {"COMMIT", "WORK"})) return End("COMMIT");
  if (HasWords(tokens, 0, {"ROLLBACK", "WORK"})) return End("ROLLBACK");
  if (HasWords(tokens, 0, {"START", "DATABASE"})) return StartDatabase(tokens);
  // SQLite's transactions are serializable, which meets every level.
  if (HasWords(tokens, 0, {"SET", "ISOLATION", "TO"})) return RequireLog();
  throw Error{kSyntax, tokens.front().text};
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

// START DATABASE name WITH LOG IN "path" [MODE ANSI]. SQLite keeps its own journal, so the path is
// not used.
void Server::StartDatabase(Tokens statement) {
  constexpr size_t kName = 2;
  constexpr size_t kPath = 6;
  const bool ansi = HasWords(statement, kPath + 1, {"MODE", "ANSI"});
  if (!HasWords(statement, kName + 1, {"WITH", "LOG", "IN"}) ||
      statement.size() != kPath + (ansi ? 3 : 1) ||
      statement[kPath].kind != sqlite::Token::Kind::kText) {
    throw Error{kSyntax, sqlite::Join(statement)};
  }
  SelectDatabase(statement[kName].text).StartLog(ansi);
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
