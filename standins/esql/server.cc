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
enum class Command {
  kBegin,
  kCommit,
  kRollback,
  kCreateDatabase,
  kStartDatabase,
  kSetIsolation,
  kSetLockMode,
  kLockTable,
};

bool IsExactly(Tokens statement, std::initializer_list<std::string_view> words) {
  return statement.size() == words.size() && HasWords(statement, 0, words);
}

bool IsIsolationLevel(Tokens level) {
  return IsExactly(level, {"DIRTY", "READ"}) || IsExactly(level, {"COMMITTED", "READ"}) ||
         IsExactly(level, {"CURSOR", "STABILITY"}) || IsExactly(level, {"REPEATABLE", "READ"});
}

// The words that end START DATABASE and CREATE DATABASE, from `position` on: on SE WITH LOG IN
// "path", on OnLine WITH [BUFFERED] LOG; then MODE ANSI, if it is to be ANSI.
struct LogClause {
  bool logged = false;
  bool ansi = false;
  std::string path;  // Only on SE.
};

std::optional<LogClause> ReadLogClause(Tokens statement, size_t position) {
  LogClause clause;
  const Tokens rest = statement.subspan(std::min(position, statement.size()));
  if (rest.empty()) return clause;
  size_t end = 0;
  if (!IsOnLine() && HasWords(rest, 0, {"WITH", "LOG", "IN"}) && rest.size() > 3 &&
      rest[3].kind == sqlite::Token::Kind::kText) {
    clause.path = rest[3].Unquoted();
    end = 4;
  } else if (IsOnLine() && HasWords(rest, 0, {"WITH", "LOG"})) {
    end = 2;
  } else if (IsOnLine() && HasWords(rest, 0, {"WITH", "BUFFERED", "LOG"})) {
    end = 3;
  } else {
    return std::nullopt;
  }
  clause.logged = true;
  clause.ansi = HasWords(rest, end, {"MODE", "ANSI"});
  if (rest.size() != end + (clause.ansi ? 2 : 0)) return std::nullopt;
  return clause;
}

// START DATABASE name WITH LOG IN "path" [MODE ANSI], which only SE has
constexpr size_t kDatabaseName = 2;

std::optional<LogClause> ReadStartDatabase(Tokens statement) {
  if (IsOnLine() || !HasWords(statement, 0, {"START", "DATABASE"}) ||
      statement.size() <= kDatabaseName) {
    return std::nullopt;
  }
  std::optional<LogClause> log = ReadLogClause(statement, kDatabaseName + 1);
  return log && log->logged ? log : std::nullopt;
}

// CREATE DATABASE name, on OnLine [IN dbspace], then the log clause if it is logged
std::optional<LogClause> ReadCreateDatabase(Tokens statement) {
  if (!HasWords(statement, 0, {"CREATE", "DATABASE"}) || statement.size() <= kDatabaseName ||
      statement[kDatabaseName].kind != sqlite::Token::Kind::kWord) {
    return std::nullopt;
  }
  size_t rest = kDatabaseName + 1;
  if (IsOnLine() && HasWords(statement, rest, {"IN"}) && rest + 1 < statement.size() &&
      statement[rest + 1].kind == sqlite::Token::Kind::kWord) {
    rest += 2;
  }
  return ReadLogClause(statement, rest);
}

bool IsTableName(Tokens statement, size_t position) {
  return position < statement.size() && statement[position].kind == sqlite::Token::Kind::kWord;
}

// SET LOCK MODE TO WAIT [seconds] or NOT WAIT
bool IsLockMode(Tokens statement) {
  constexpr size_t kMode = 4;
  if (!HasWords(statement, 0, {"SET", "LOCK", "MODE", "TO"})) return false;
  const Tokens mode = statement.subspan(std::min(kMode, statement.size()));
  const bool has_seconds =
      mode.size() == 2 && mode[0].Is("WAIT") && mode[1].kind == sqlite::Token::Kind::kNumber;
  return IsExactly(mode, {"WAIT"}) || IsExactly(mode, {"NOT", "WAIT"}) || has_seconds;
}

// LOCK TABLE t IN SHARE MODE, LOCK TABLE t IN EXCLUSIVE MODE or UNLOCK TABLE t
constexpr size_t kLockedTable = 2;

bool IsTableLock(Tokens statement) {
  if (HasWords(statement, 0, {"UNLOCK", "TABLE"})) {
    return statement.size() == kLockedTable + 1 && IsTableName(statement, kLockedTable);
  }
  const Tokens mode = statement.subspan(std::min(kLockedTable + 1, statement.size()));
  return HasWords(statement, 0, {"LOCK", "TABLE"}) && IsTableName(statement, kLockedTable) &&
         (IsExactly(mode, {"IN", "SHARE", "MODE"}) || IsExactly(mode, {"IN", "EXCLUSIVE", "MODE"}));
}

Command CommandOf(Tokens statement) {
  if (IsExactly(statement, {"BEGIN", "WORK"})) return Command::kBegin;
  if (IsExactly(statement, {"COMMIT", "WORK"})) return Command::kCommit;
  if (IsExactly(statement, {"ROLLBACK", "WORK"})) return Command::kRollback;
  if (ReadCreateDatabase(statement)) return Command::kCreateDatabase;
  if (ReadStartDatabase(statement)) return Command::kStartDatabase;
  constexpr size_t kLevel = 3;
  if (HasWords(statement, 0, {"SET", "ISOLATION", "TO"}) &&
      IsIsolationLevel(statement.subspan(std::min(kLevel, statement.size())))) {
    return Command::kSetIsolation;
  }
  if (IsLockMode(statement)) return Command::kSetLockMode;
  if (IsTableLock(statement)) return Command::kLockTable;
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
  AddFunctions(opened, ansi_);
  opened.Run("PRAGMA temp_store = MEMORY");
  opened.Run("SELECT count(*) FROM sqlite_schema");  // Fails for a file that is no database.
  Exit();
  db_ = std::move(opened);
  ansi_ = files.IsAnsi();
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
      Define(db(), tokens, ansi_);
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
    case Command::kCreateDatabase:
      return CreateDatabase(tokens);
    case Command::kStartDatabase:
      return StartDatabase(tokens);
    case Command::kSetIsolation:
      // SQLite's transactions are serializable, which meets every level.
      return RequireLog();
    case Command::kSetLockMode:
      // Another connection's lock is waited for a while in any mode; there only has to be a
      // database.
      static_cast<void>(db());
      return;
    case Command::kLockTable:
      // A transaction of SQLite keeps others from what it changes, so the lock only needs a table.
      db().Prepare("SELECT * FROM " + tokens[kLockedTable].text + " LIMIT 0");
      return;
  }
}

void Server::TryDefinition(Tokens statement) {
  db().Run("SAVEPOINT trial");
  const auto undo = [&] {
    sqlite3_exec(db().get(), "ROLLBACK TO trial; RELEASE trial", nullptr, nullptr, nullptr);
  };
  try {
    Define(db(), statement, ansi_);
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

// SQLite keeps its own journal, so the path is not used, but it has to be there.
void Server::StartDatabase(Tokens statement) {
  const LogClause log = *ReadStartDatabase(statement);
  if (log.path.empty()) throw Error{kNoLogFile, ""};
  const DatabaseFiles started(statement[kDatabaseName].text);
  if (files_ && files_->data() == started.data()) throw Error{kDatabaseCurrent, started.name()};
  SelectDatabase(started.name()).StartLog(log.ansi);
  ansi_ = files_->IsAnsi();
}

// The new database becomes the current one.
void Server::CreateDatabase(Tokens statement) {
  const LogClause log = *ReadCreateDatabase(statement);
  if (log.logged && !IsOnLine() && log.path.empty()) throw Error{kNoLogFile, ""};
  RequireNoChanges();
  const DatabaseFiles created = DatabaseFiles::Create(statement[kDatabaseName].text);
  if (log.logged) created.StartLog(log.ansi);
  SelectDatabase(created.name());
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
