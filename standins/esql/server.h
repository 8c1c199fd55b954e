// The state behind the library's calls: the current database, its statements and its cursors.
// Failures are thrown as `Error` or `sqlite::Error`.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standins/esql/results.h"
#include "standins/esql/rewriter.h"
#include "standins/esql/settings.h"

namespace qx::esql {

class Server {
 public:
  // Ends a transaction that changed nothing, and fails during any other.
  const DatabaseFiles& SelectDatabase(std::string_view name);
  void CloseDatabase();
  // Rolls back whatever is pending.
  void Exit();

  // Only a logged database has transactions, and only one at a time.
  void Begin();
  void End(const char* commit_or_rollback);

  void ExecuteImmediate(std::string_view text);

  void Prepare(const std::string& name, std::string_view text);
  const EsqlDescriptor& Describe(std::string_view name);
  void Execute(std::string_view name);
  void Free(const std::string& name);

  void Declare(const std::string& cursor, const std::string& statement);
  void Open(std::string_view cursor, const sqlite::Row& values);
  // False at the end.
  bool Fetch(std::string_view cursor, const EsqlDescriptor& into);
  void Close(std::string_view cursor);

 private:
  struct Prepared {
    std::vector<sqlite::Token> tokens;
    Rewritten query;  // These three are empty unless it is a query.
    std::vector<ResultColumn> columns;
    std::vector<EsqlColumn> described;
    EsqlDescriptor descriptor = {};
  };

  struct Cursor {
    const Prepared* statement;
    std::optional<sqlite::Statement> rows;  // While it is open.
    std::optional<int64_t> rowid;           // While it is on a row that can be changed.
    bool at_end = false;
  };

  const sqlite::Database& db() const;
  void RequireLog() const;
  void RequireNoChanges() const;
  void Run(const std::vector<sqlite::Token>& tokens);
  // Tries a definition and undoes it, so that PREPARE refuses what EXECUTE would find malformed.
  void TryDefinition(Tokens statement);
  void ChangeRows(const Rewritten& change);
  void StartDatabase(Tokens statement);
  void CreateDatabase(Tokens statement);
  Prepared& StatementNamed(std::string_view name);
  Cursor& CursorNamed(std::string_view name);

  std::optional<DatabaseFiles> files_;
  std::optional<sqlite::Database> db_;
  std::map<std::string, Prepared, std::less<>> statements_;
  std::map<std::string, Cursor, std::less<>> cursors_;
  bool in_transaction_ = false;  // As BEGIN WORK opened one. SQLite may end its own by itself.
  bool changed_ = false;         // Whether the open transaction changed anything.
  bool ansi_ = false;            // Whether the current database is ANSI.
};

}  // namespace qx::esql
