// The access layer: the client library's statements, cursors and transactions. What the library
// refuses is thrown as a `Failure` with its SQLCODE and RC_DATABASE_ERROR.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "standins/esql/esql.h"

namespace qx::informix {

inline constexpr size_t kStatementSize = 4096;  // With the NUL.

// Checks the last library call, and gives its SQLCODE: 0 or `also_accepted`.
int32_t CheckOutcome(int32_t also_accepted = SQLCODE_OK);

// Gives whether the database has transactions, in which case one is now open.
bool IfxEsqlDatabase(const char* name);
// Commits first on a logged database, where a transaction that the host's command ended already
// leaves nothing to commit.
void IfxEsqlCloseDatabase(bool logged);
void IfxEsqlStartDatabase(std::string_view name, std::string_view log_path, bool ansi);
void IfxEsqlSetIsolation();

// On a logged database, both begin the next transaction.
void IfxEsqlCommit(bool logged);
void IfxEsqlRollback(bool logged);
// The commit of a logged database as one of its connections closes and others stay: as at
// IfxEsqlCloseDatabase, then the next transaction begins.
void IfxEsqlCommitClosing();

// Answers SQLCODE_OK or `also_accepted`.
void IfxEsqlExecuteImmediate(const char* text, int32_t also_accepted = SQLCODE_OK);

// Runs an UPDATE or DELETE that has no condition on the current row of a cursor.
void IfxEsqlChangeCurrent(const char* cursor, std::string_view change);

// A statement that the library has prepared, and its cursor. Both end with the object.
class EsqlStatement {
 public:
  // The statement takes the name of its cursor, which must outlive it.
  EsqlStatement(const char* name, const char* text);
  EsqlStatement(const EsqlStatement&) = delete;
  EsqlStatement& operator=(const EsqlStatement&) = delete;
  ~EsqlStatement();

  const char* name() const { return name_; }

  const EsqlDescriptor& Describe() const;
  void Declare() const;
  void Open(int16_t count = 0, const char* const* values = nullptr);
  // False at the end. Inline, as it runs for every row.
  bool Fetch(const EsqlDescriptor& into) const {
    WIQNFTCH(name_, &into);
    return CheckOutcome(SQLCODE_NOT_FOUND) == SQLCODE_OK;
  }
  void Close();

 private:
  const char* name_;
  bool is_open_ = false;
};

}  // namespace qx::informix
