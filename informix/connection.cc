#include "informix/connection.h"

#include <algorithm>

#include "informix/access.h"
#include "informix/database_list.h"
#include "informix/texts.h"
#include "platform/ascii.h"
#include "sqlgen/informix_dialect.h"

namespace qx::informix {
namespace {

constexpr size_t kArgumentSize = 256;

// The library's current database.
struct CurrentDatabase {
  std::array<char, kNameSize> name = {};
  bool logged = false;  // Then a transaction is always open.
  // The open connection last found to use this database, so that its calls need not compare names.
  const IfxConnection* confirmed = nullptr;
};

CurrentDatabase current;
int open_databases = 0;

// The connections that are open, of every instance, newest first.
IfxConnection* first_open = nullptr;

// Every call asks this, and the current name is most often a copy of this connection's own.
bool IsCurrent(const IfxConnection& connection) {
  return current.name == connection.name ||
         EqualsIgnoringCase(current.name.data(), connection.name.data());
}

void MakeCurrent(const std::array<char, kNameSize>& name) {
  current = {name, IfxEsqlDatabase(name.data())};
}

void StartLog(const IfxConnection& connection, std::string_view option_text) {
  const std::optional<DatabaseOptions> options = IfxParseDatabaseOptions(option_text);
  if (!options) Fail(kRcBadOptions);
  // Options that ask for neither a log nor ANSI leave the database as it is, since a log needs a
  // file; one that asks for a log without naming its file fails as the server refuses it.
  if (!options->log && !options->ansi) return;
  if (!sqlgen::IsSqlName(connection.name.data(), kLmbcsGroup, sqlgen::QuotedNames::kRefused)) {
    Fail(sqlgen::GEN_CONVERSION, RC_DATABASE_ERROR);
  }
  IfxEsqlCloseDatabase(current.logged);
  IfxEsqlStartDatabase(connection.name.data(), options->log_path, options->ansi);
  current.logged = true;
}

// After a failed open, the database that was current before it is so again.
void Restore(const CurrentDatabase& previous) {
  IfxEsqlExit();
  if (open_databases == 0) return;
  try {
    MakeCurrent(previous.name);
  } catch (const Failure&) {
    current = {};
  }
}

void IfxConnectDatabase(IfxConnection& connection, const std::optional<std::string>& options) {
  const CurrentDatabase previous = current;
  MakeCurrent(connection.name);
  try {
    connection.engine = IfxQueryEngineType();
    const int16_t mode = connection.session.mode;
    if (connection.engine == sqlgen::InformixDialect::kStandardEngine) {
      if (options) StartLog(connection, *options);
    } else if (mode == kFirstMode || mode == kSecondMode) {
      IfxEsqlSetIsolation();
    }
  } catch (...) {
    Restore(previous);
    throw;
  }
  ++open_databases;
}

void AddOpen(IfxConnection& connection) {
  connection.next_open = first_open;
  first_open = &connection;
}

void RemoveOpen(const IfxConnection& connection) {
  if (current.confirmed == &connection) current.confirmed = nullptr;
  IfxConnection** link = &first_open;
  while (*link != nullptr && *link != &connection) link = &(*link)->next_open;
  if (*link != nullptr) *link = connection.next_open;
}

// Whether some open connection still uses the library's current database.
bool IsCurrentHeld() {
  for (const IfxConnection* open = first_open; open != nullptr; open = open->next_open) {
    if (IsCurrent(*open)) return true;
  }
  return false;
}

void IfxDisconnect(const IfxConnection& connection) {
  if (open_databases == 1) {
    IfxEsqlCloseDatabase(current.logged);
    current = {};
  } else if (IsCurrent(connection) && current.logged) {
    IfxEsqlCommitClosing();
  }
  --open_databases;
}

}  // namespace

IfxConnection::IfxConnection(IfxSession& owner)
    : session(owner),
      memory(owner.host),
      resource(owner.host),
      translator(owner.charsets.first()),
      return_text(owner.host) {}

// Once the connections to the current database are closed, the next call of another connection
// makes its own database current again. Whatever makes another database current, or ends a
// connection, forgets the one confirmed.
void IfxConnection::RequireCurrent() const {
  if (current.confirmed == this) return;
  if (!IsCurrent(*this)) {
    if (IsCurrentHeld()) Fail(kSecondDatabase, RC_DATABASE_ERROR);
    MakeCurrent(name);
  }
  current.confirmed = this;
}

TableFilter IfxConnection::NativeNameOf(const TableRef& table) const {
  auto owner = translator.IfxLmbcsToNative(memory.Lock<char>(table.qualifier), kOwnerSize);
  auto table_name = translator.IfxLmbcsToNative(memory.Lock<char>(table.name), kNameSize);
  if (!owner || !table_name) Fail(RC_TABLE_NOT_FOUND);
  return {std::move(*owner), std::move(*table_name)};
}

BufferValue IfxConnection::IfxSetReturnText(std::string_view text) {
  return_text = HostBlock::CopyText(session.host, text);
  return {static_cast<uint16_t>(text.size()), static_cast<uint16_t>(return_text.size()),
          return_text.ref()};
}

BufferValue IfxConnection::IfxSetReturnNativeText(std::string_view native) {
  const std::string lmbcs = translator.ToLmbcs(native);
  return_text = HostBlock::Allocate(session.host, std::max(2 * native.size(), lmbcs.size()) + 1);
  char* text = return_text.data<char>();
  std::fill(std::ranges::copy(lmbcs, text).out, text + return_text.size(), '\0');
  return {static_cast<uint16_t>(lmbcs.size()), static_cast<uint16_t>(return_text.size()),
          return_text.ref()};
}

void IfxEsqlExit() {
  if (open_databases > 0) return;
  WESQLEXIT();
  current = {};
}

int16_t IfxOpenDatabase(DatabaseObject& db, const char* name, const char* options) {
  IfxSession* session = SessionOf(*db.driver);
  if (session == nullptr) return RC_NO_HANDLE;
  if (session->has_database) Fail(kSecondDatabase, RC_GENERAL_FAILURE);
  if (name == nullptr) Fail(kGeneric, RC_UNKNOWN_DATABASE);
  auto connection = HostBox<IfxConnection>::Make(session->host, *session);

  const auto native_name = connection->translator.IfxLmbcsToNative(name, kFilterSize);
  if (!native_name) Fail(RC_GENERAL_FAILURE);
  if (!IsListedDatabase(*native_name)) Fail(RC_UNKNOWN_DATABASE);
  native_name->copy(connection->name.data(), kNameSize - 1);

  std::optional<std::string> native_options;
  if (options != nullptr) {
    native_options = connection->translator.IfxLmbcsToNative(options, kArgumentSize);
    if (!native_options) Fail(CHS_NOT_CONVERTED, kRcBadOptions);
  }
  try {
    IfxConnectDatabase(*connection, native_options);
  } catch (const Failure& failure) {
    // The failure stays recorded as it is, whatever its code.
    session->IfxSetError(failure);
    return RC_DATABASE_ERROR;
  }
  session->has_database = true;
  AddOpen(*connection);
  db.block = connection.Release();
  return RC_OK;
}

IfxConnection* FindConnection(const DatabaseObject& db) {
  const HostServices* host = db.driver->host;
  auto* connection = HostMemory(*host).Lock<IfxConnection>(db.block);
  if (connection != nullptr) last_connection_found = {host, db.block, connection};
  return connection;
}

int16_t IfxCloseDatabase(DatabaseObject& db) {
  IfxConnection* connection = ConnectionOf(db);
  if (connection == nullptr) Fail(kGeneric, RC_NOT_CONNECTED);
  if (connection->open_queries > 0) Fail(kGeneric, RC_STATEMENTS_OPEN);
  if (connection->open_catalogs > 0) Fail(kGeneric, RC_LISTS_OPEN);
  try {
    IfxDisconnect(*connection);
  } catch (const Failure&) {
    Fail(RC_GENERAL_FAILURE);
  }
  connection->session.has_database = false;
  RemoveOpen(*connection);
  last_connection_found = {};
  HostBox<IfxConnection>::Take(*db.driver->host, db.block);
  return RC_OK;
}

int16_t IfxSelectCharset(IfxConnection& connection, int16_t index) {
  const std::optional<Translator> chosen = connection.session.charsets.IfxSelectCodePage(index);
  if (!chosen) Fail(kRcBadCharset);
  connection.translator = *chosen;
  return RC_OK;
}

int16_t IfxCommit(IfxConnection& connection) {
  connection.RequireCurrent();
  IfxEsqlCommit(current.logged);
  return RC_OK;
}

int16_t IfxRollback(IfxConnection& connection) {
  connection.RequireCurrent();
  IfxEsqlRollback(current.logged);
  return RC_OK;
}

}  // namespace qx::informix
