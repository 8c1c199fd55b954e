#include "odbc/open_database.h"

#include <optional>
#include <string>
#include <utility>

#include "odbc/capabilities.h"
#include "odbc/changes.h"
#include "odbc/connection.h"
#include "odbc/data_sources.h"
#include "odbc/failure.h"
#include "odbc/generation.h"
#include "odbc/memory.h"
#include "odbc/type_maps.h"

namespace qx::odbc {
namespace {

// A bound instance takes every source for one of its own ODBC driver.
void FindDriver(OdbConnection& connection, const DataSource& source) {
  if (!connection.link.instance().is_bound()) {
    if (!source.IsRegistered()) connection.Refuse(RC_UNKNOWN_DATABASE, "No such data source.");
    const std::string file = source.DriverFile();
    if (file.empty()) connection.Refuse(RC_DATABASE_ERROR, "The data source names no ODBC driver.");
    connection.link.SetDriverFile(file);
  }
  connection.driver_kind = KindOfDriver(connection.link.driver_file());
}

// The manager connects only to what odbc.ini holds, so a directory is entered there first.
void PrepareSource(OdbConnection& connection, const DataSource& source) {
  const OdbDriverInstance& instance = connection.link.instance();
  if (instance.is_bound() && connection.tables_are_files && !source.IsRegistered() &&
      !source.RegisterDirectory(instance.driver_path())) {
    connection.Refuse(RC_UNKNOWN_DATABASE, "The directory cannot be entered as a data source.");
  }
  if (instance.driver_kind() == DriverKind::kDbase) ChooseDbaseLocking();
}

void Connect(Link& link, const DataSource& source, const char* user, const char* password) {
  const int16_t code = link.Connect(source, user, password);
  if (code != RC_OK) source.UnregisterDirectory();
  Check(code);
}

// Only the ODBC drivers of other systems are asked. One that does not say is taken for unknown.
SourceSystem SystemOf(const OdbConnection& connection) {
  std::string name;
  if (connection.driver_kind != DriverKind::kOther ||
      connection.link.InfoText(SQL_DBMS_NAME, name) != RC_OK) {
    return SourceSystem::kUnknown;
  }
  if (name == "SQLite") return SourceSystem::kSqlite;
  if (name == "PostgreSQL") return SourceSystem::kPostgres;
  if (name == "MariaDB") return SourceSystem::kMariaDb;
  return SourceSystem::kUnknown;
}

void LearnSource(OdbConnection& connection, const std::optional<DriverSettings>& settings) {
  connection.system = SystemOf(connection);
  LearnCapabilities(connection.link);
  if (settings) {
    ApplyCapabilitySettings(*settings);
    ApplyTypeSettings(*settings);
    OdbReplaceFunctionTokens(*settings);
  }
  connection.types.Read(connection.link);
}

}  // namespace

int16_t OdbOpenDatabase(DatabaseObject& db, const char* /*selector*/, const char* name,
                        const char* user, const char* password) {
  OdbDriverInstance* instance = InstanceOf(*db.driver);
  if (instance == nullptr) return RC_NOT_CONNECTED;
  if (name == nullptr) {
    return instance->error.OdbSetError(RC_UNKNOWN_DATABASE, "No database was named.");
  }
  db.ops = &kDatabaseSlots;
  db.block = instance->host.null_ref;

  auto connection = MakeInHost<OdbConnection>(instance->host, *db.driver);
  const DataSource source(name);
  FindDriver(*connection, source);
  const auto settings = DriverSettings::IfSwitchedOn(connection->link.driver_file());
  connection->tables_are_files = settings && settings->TablesAreFiles();
  PrepareSource(*connection, source);
  if (settings) connection->link.TraceTo(settings->TraceFile());
  Connect(connection->link, source, user, password);
  connection->database_name = source.DatabaseName();
  LearnSource(*connection, settings);

  connection->is_counted = true;
  ++instance->open_databases;
  db.block = connection.Release();
  return RC_OK;
}

int16_t OdbCloseDatabase(DatabaseObject& db) {
  OdbConnection* connection = ConnectionOf(db);
  if (connection == nullptr) {
    OdbDriverInstance* instance = InstanceOf(*db.driver);
    if (instance == nullptr) return RC_NOT_CONNECTED;
    return instance->error.OdbSetError(RC_NOT_CONNECTED, "The database is not open.");
  }
  if (connection->open_queries > 0)
    connection->Refuse(RC_STATEMENTS_OPEN, "A query is still open.");
  if (connection->open_catalogs > 0) {
    connection->Refuse(RC_LISTS_OPEN, "A catalog session is still open.");
  }
  if (connection->has_pending_change) {
    const int16_t code = OdbEndTransaction(*connection, SQL_COMMIT);
    // A source that has lost the connection has ended the transaction itself, and no later try
    // could commit it: once the failure is reported, the next close releases the connection.
    if (code != RC_OK && connection->link.instance().error.IsLinkFailure()) {
      connection->has_pending_change = false;
    }
    Check(code);
  }
  connection->has_pending_change = false;

  // A source that will not let go must not keep the driver from closing.
  if (std::exchange(connection->is_counted, false)) --connection->link.instance().open_databases;
  // Some ODBC drivers refuse to disconnect while a statement is left.
  connection->statements.Clear();
  connection->link.Close();
  HostBox<OdbConnection>::Take(connection->host, db.block);
  return RC_OK;
}

}  // namespace qx::odbc
