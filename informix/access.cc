#include "informix/access.h"

#include <cstring>
#include <utility>

#include "informix/failure.h"

namespace qx::informix {
namespace {

// COMMIT WORK or ROLLBACK WORK with no transaction open.
constexpr int32_t kNotInTransaction = -255;

EsqlOutcome LastOutcome() {
  EsqlOutcome outcome;
  WCOPYSQLCASTRUCT(&outcome);
  return outcome;
}

void BeginWork() {
  WIQBEGINWORK();
  CheckOutcome(SQLCODE_NO_LOG);
}

void EndWork(void (*end)(), bool begin_again) {
  end();
  CheckOutcome(SQLCODE_NO_LOG);
  if (begin_again) BeginWork();
}

// As a connection closes, a COMMIT WORK of the host's own may have ended the transaction: then
// nothing is left to commit, as on a database without log.
void CommitClosing(bool begin_again) {
  WIQCOMMIT();
  if (LastOutcome().sqlcode != kNotInTransaction) CheckOutcome(SQLCODE_NO_LOG);
  if (begin_again) BeginWork();
}

}  // namespace

int32_t CheckOutcome(int32_t also_accepted) {
  const EsqlOutcome outcome = LastOutcome();
  if (outcome.sqlcode == SQLCODE_OK || outcome.sqlcode == also_accepted) return outcome.sqlcode;
  throw Failure{outcome.sqlcode, RC_DATABASE_ERROR, outcome.sqlerrm};
}

bool IfxEsqlDatabase(const char* name) {
  WIQDATABASE(name);
  CheckOutcome();
  const EsqlOutcome outcome = LastOutcome();
  const bool logged = outcome.sqlwarn1 == 'W' || outcome.sqlwarn2 == 'W';
  if (logged) BeginWork();
  return logged;
}

void IfxEsqlCloseDatabase(bool logged) {
  if (logged) CommitClosing(/*begin_again=*/false);
  WIQDBCLOSE();
  CheckOutcome();
}

void IfxEsqlStartDatabase(std::string_view name, std::string_view log_path, bool ansi) {
  const std::string text = "START DATABASE " + std::string(name) + " WITH LOG IN \"" +
                           std::string(log_path) + (ansi ? "\" MODE ANSI" : "\"");
  WIQSTMNT(text.c_str());
  CheckOutcome();
  WIQBEGINWORK();
  CheckOutcome();
}

void IfxEsqlSetIsolation() {
  WIQSTMNT(" set isolation to cursor stability");
  CheckOutcome(SQLCODE_NO_LOG);
}

void IfxEsqlCommit(bool logged) { EndWork(WIQCOMMIT, logged); }

void IfxEsqlCommitClosing() { CommitClosing(/*begin_again=*/true); }

void IfxEsqlRollback(bool logged) { EndWork(WIQROLLBACK, logged); }

void IfxEsqlExecuteImmediate(const char* text, int32_t also_accepted) {
  if (std::strlen(text) >= kStatementSize) Fail(kTooLong, RC_DATABASE_ERROR);
  WIQEXIMM(text);
  CheckOutcome(also_accepted);
}

void IfxEsqlChangeCurrent(const char* cursor, std::string_view change) {
  const std::string text = std::string(change) + " WHERE CURRENT OF " + cursor;
  const EsqlStatement statement("POSITIONED", text.c_str());
  WIQXECUTE(statement.name());
  CheckOutcome(SQLCODE_NOT_FOUND);
}

EsqlStatement::EsqlStatement(const char* name, const char* text) : name_(name) {
  WIQPREPARE(name_, text);
  CheckOutcome();
}

EsqlStatement::~EsqlStatement() {
  if (is_open_) WIQCLOSE(name_);
  WIQFREE(name_);
}

const EsqlDescriptor& EsqlStatement::Describe() const {
  const EsqlDescriptor* descriptor = nullptr;
  WIQDSCRIBE(name_, &descriptor);
  CheckOutcome();
  return *descriptor;
}

void EsqlStatement::Declare() const {
  WIQDDCLCUR(name_, name_);
  CheckOutcome();
}

void EsqlStatement::Open(int16_t count, const char* const* values) {
  Declare();
  WIQCOPEN(name_, count, values);
  CheckOutcome();
  is_open_ = true;
}

void EsqlStatement::Close() {
  if (!std::exchange(is_open_, false)) return;
  WIQCLOSE(name_);
  CheckOutcome();
}

}  // namespace qx::informix
