// The exported services, and what a process has open through them.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "standins/requester/directory.h"
#include "standins/requester/engine.h"
#include "standins/requester/failure.h"
#include "standins/requester/home.h"
#include "standins/requester/requester.h"
#include "standins/users/users.h"

namespace qx::requester {
namespace {

// The creator, name and token of the one package that is bound: EEDMCTL's.
constexpr std::string_view kPackage = "QXEEDM  DIDER   QX000001";
constexpr uint16_t kDefaultCodePage = 850;

struct PendingStatement {
  Sqlca* sqlca = nullptr;
  bool is_known_program = false;
  uint16_t sqlda_id = 0;
  Sqlda* sqlda = nullptr;
  std::string_view text;
};

struct Scan {
  std::vector<DirectoryEntry> entries;
  size_t next = 0;
};

struct Process {
  bool is_logged_on = false;
  std::string user;  // As an authorization name.
  std::optional<Engine> database;
  PendingStatement statement;
  std::map<uint16_t, Scan> scans;
} process;

// Runs a service and leaves its outcome in `sqlca`.
int16_t Report(Sqlca* sqlca, const auto& service) noexcept {
  if (sqlca == nullptr) return -1;
  *sqlca = {};
  Failure failure;
  try {
    service();
    return 0;
  } catch (Failure& thrown) {
    failure = std::move(thrown);
  } catch (const sqlite::Error& error) {
    failure = FailureOf(error);
  } catch (const std::exception& error) {
    failure = {Code::kOther, error.what()};
  }
  sqlca->code = static_cast<int32_t>(failure.code);
  failure.subject.copy(sqlca->subject, sizeof(sqlca->subject) - 1);
  return 0;
}

Engine& DatabaseInUse() {
  if (!process.database) throw Failure{Code::kNotInUse};
  return *process.database;
}

// While this file exists, the database wants to be restarted.
std::filesystem::path RestartMark(const CataloguedDatabase& database) {
  return HomeFile(database.name + ".restart");
}

CataloguedDatabase FindForUser(std::string_view alias) {
  if (!process.is_logged_on) throw Failure{Code::kNotLoggedOn};
  return FindDatabase(alias);
}

void StartUsing(std::string_view alias) {
  if (process.database) throw Failure{Code::kInUse};
  const CataloguedDatabase database = FindForUser(alias);
  if (std::filesystem::exists(RestartMark(database))) throw Failure{Code::kNeedsRestart};
  process.database.emplace(HomeFile(database.name + ".db"),
                           database.code_page != 0 ? database.code_page : kDefaultCodePage,
                           process.user);
}

int16_t Restart(std::string_view alias, Sqlca* sqlca) {
  return Report(sqlca, [&] { std::filesystem::remove(RestartMark(FindForUser(alias))); });
}

Sqlda& SqldaNamed(uint16_t id) {
  const PendingStatement& statement = process.statement;
  if (statement.sqlda == nullptr || id != statement.sqlda_id) throw Failure{Code::kBadVariable};
  return *statement.sqlda;
}

std::span<const SqlVariable> VariablesOf(uint16_t id) {
  return id == 0 ? std::span<SqlVariable>() : SqldaNamed(id).variables();
}

void Call(SqlCall call, int section, uint16_t input_id, uint16_t output_id) {
  const PendingStatement& statement = process.statement;
  if (!statement.is_known_program) throw Failure{Code::kWrongProgram};
  Engine& database = DatabaseInUse();
  switch (call) {
    case SqlCall::kPrepare:
      database.Prepare(section, statement.text);
      [[fallthrough]];
    case SqlCall::kDescribe:
      return database.Describe(section, SqldaNamed(output_id));
    case SqlCall::kOpen:
      return database.Open(section, VariablesOf(input_id));
    case SqlCall::kFetch:
      return database.Fetch(section, VariablesOf(output_id));
    case SqlCall::kClose:
      return database.Close(section);
    case SqlCall::kExecuteImmediate:
      database.Prepare(section, statement.text);
      [[fallthrough]];
    case SqlCall::kExecute:
      statement.sqlca->row_count = database.Execute(section, VariablesOf(input_id));
      return;
    case SqlCall::kCommit:
      return database.Commit();
    case SqlCall::kRollback:
      return database.Rollback();
  }
  throw Failure{Code::kWrongStatement};
}

Scan& ScanNumbered(uint16_t number) {
  const auto found = process.scans.find(number);
  if (found == process.scans.end()) throw Failure{Code::kBadScan};
  return found->second;
}

}  // namespace
}  // namespace qx::requester

using namespace qx::requester;

int16_t RqStartStatement(const ProgramId* program, uint32_t /*reserved*/, Sqlca* sqlca) {
  const char* package = reinterpret_cast<const char*>(program) + offsetof(ProgramId, creator);
  process.statement = {sqlca, std::string_view(package, kPackage.size()) == kPackage};
  return 0;
}

int16_t RqUseSqlda(uint16_t id, Sqlda* sqlda, uint32_t /*reserved*/) {
  process.statement.sqlda_id = id;
  process.statement.sqlda = sqlda;
  return 0;
}

int16_t RqStatementText(uint16_t length, const char* text, uint32_t /*reserved*/) {
  process.statement.text = {text, length};
  return 0;
}

int16_t RqCall(SqlCall call, uint16_t section, uint16_t input_id, uint16_t output_id,
               uint32_t /*reserved*/) {
  return Report(process.statement.sqlca, [&] { Call(call, section, input_id, output_id); });
}

int16_t RqStopStatement(uint32_t /*reserved*/) {
  process.statement = {};
  return 0;
}

int16_t RqMessageText(uint16_t size, uint16_t /*line_width*/, const Sqlca* sqlca, char* buffer) {
  constexpr std::string_view kLineEnd = "\r\n";
  const std::optional<std::string_view> message = MessageFor(sqlca->code);
  if (!message || size <= kLineEnd.size()) return -1;
  std::string line = "SQLCODE " + std::to_string(sqlca->code) + ": " + std::string(*message);
  if (sqlca->subject[0] != '\0') line.append(" (").append(sqlca->subject).append(")");
  line.resize(std::min(line.size(), size - kLineEnd.size() - 1));
  line += kLineEnd;
  std::memcpy(buffer, line.c_str(), line.size() + 1);
  return static_cast<int16_t>(line.size());
}

// Every node is this machine, and has the same users.
int16_t RqLogOn(uint16_t user_length, uint16_t password_length, uint16_t /*node_length*/,
                LogOnKind /*kind*/, uint16_t /*scope*/, const char* user, const char* password,
                const char* /*node*/) {
  Sqlca outcome;
  Report(&outcome, [&] {
    if (!qx::users::IsPasswordOf(HomeFile("users"), {user, user_length},
                                 {password, password_length})) {
      throw Failure{Code::kNotLoggedOn};
    }
    process.is_logged_on = true;
    process.user = qx::AsciiUpper(std::string_view(user, user_length));
  });
  return static_cast<int16_t>(outcome.code);
}

int16_t RqStartUsing(uint16_t /*password_length*/, uint16_t alias_length, char /*use_mode*/,
                     Sqlca* sqlca, const char* /*password*/, const char* alias) {
  return Report(sqlca, [&] { StartUsing({alias, alias_length}); });
}

int16_t RqRestart(const char* alias, Sqlca* sqlca) { return Restart(alias, sqlca); }

int16_t RqRestartCounted(uint16_t /*password_length*/, uint16_t alias_length, Sqlca* sqlca,
                         const char* /*password*/, const char* alias) {
  return Restart({alias, alias_length}, sqlca);
}

int16_t RqStopUsing(Sqlca* sqlca) {
  return Report(sqlca, [] {
    DatabaseInUse().Commit();
    process.database.reset();
  });
}

int16_t RqAbandonUse() {
  process.database.reset();
  return 0;
}

int16_t RqOpenScan(uint16_t directory, uint16_t* scan, uint16_t* count, Sqlca* sqlca) {
  *scan = *count = 0;
  return Report(sqlca, [&] {
    if (directory != SYSTEM_DIRECTORY && directory != '0') throw Failure{Code::kNoDirectory};
    Scan opened = {ReadDirectory()};
    *count = static_cast<uint16_t>(opened.entries.size());
    *scan = 1;
    while (process.scans.contains(*scan)) ++*scan;
    process.scans[*scan] = std::move(opened);
  });
}

int16_t RqNextEntry(uint16_t scan, const DirectoryEntry** entry, Sqlca* sqlca) {
  return Report(sqlca, [&] {
    Scan& open = ScanNumbered(scan);
    if (open.next == open.entries.size()) throw Failure{Code::kEndOfScan};
    *entry = &open.entries[open.next++];
  });
}

int16_t RqCloseScan(uint16_t scan, Sqlca* sqlca) {
  return Report(sqlca, [&] {
    if (process.scans.erase(scan) == 0) throw Failure{Code::kBadScan};
  });
}

int16_t RqCatalog(uint16_t comment_length, uint16_t node_length, uint16_t alias_length,
                  uint16_t database_length, char adapter, uint16_t code_page,
                  uint16_t /*entry_type*/, Sqlca* sqlca, const char* comment, const char* node,
                  const char* alias, const char* database) {
  return Report(sqlca, [&] {
    Catalog({.alias = {alias, alias_length},
             .database = {database, database_length},
             .node = {node, node_length},
             .comment = {comment, comment_length},
             .code_page = code_page,
             .adapter = adapter});
  });
}

int16_t RqUncatalog(uint16_t alias_length, Sqlca* sqlca, const char* alias) {
  return Report(sqlca, [&] { Uncatalog({alias, alias_length}); });
}
