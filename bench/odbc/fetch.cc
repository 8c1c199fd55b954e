// FETCH_ROW of ODBCDRV against a bare SQLBindCol and SQLFetch loop on the same source: SQLite, and
// a MariaDB server of the benchmark's own.

#include <sql.h>
#include <sqlext.h>

#include <string>

#include "bench/harness/compare.h"
#include "standins/host/query.h"
#include "tests/odbc/data_source.h"
#include "tests/odbc/mariadb_server.h"

namespace qx::bench {
namespace {

constexpr int kRows = 200'000;

// The days repeat every 9,000 rows: row 1 and row 9,001 both get 1990-01-02. The same formulas
// stand in the MariaDB statement below, so both sources hold equal rows.
const std::string kSqliteFill =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
    std::to_string(kRows) +
    ") INSERT INTO emp SELECT i, 'Ren\x82\x65 number ' || i, i * 1.25, i % 100, "
    "date('1990-01-01', (i % 9000) || ' days') FROM n";

// From the server's table of numbers.
const std::string kMariaDbFill =
    "INSERT INTO emp SELECT seq, CONCAT('Ren\x82\x65 number ', seq), seq * 1.25, seq % 100, "
    "'1990-01-01' + INTERVAL (seq % 9000) DAY FROM seq_1_to_" +
    std::to_string(kRows);

void Fill(host::Database& db, const std::string& fill) {
  Require(db.ExecuteCommand("CREATE TABLE emp (id INTEGER, name VARCHAR(30), pay DOUBLE, "
                            "grade SMALLINT, hired DATE)") == RC_OK,
          "creating the table");
  Require(db.ExecuteCommand(fill) == RC_OK, "filling the table");
}

void FetchThroughDriver(host::Host& host, host::Database& db) {
  host::Query query(db);
  Require(query.Open({.from = {"emp"}}) == RC_OK, "opening the query");
  // Counted from here because opening the query may allocate, while fetching must not.
  const size_t allocations = host.allocation_count();
  int rows = 0;
  while (query.Fetch() == RC_OK) ++rows;
  // After the end of the data the query still shows the last row, whose id equals the number of
  // rows.
  Require(rows == kRows && query[0].number() == kRows, "every row");
  Require(host.allocation_count() == allocations, "no allocation while fetching");
}

// The ODBC functions take text through pointers to non-const characters, so callers need a string
// of their own that they can modify. The pointer is good only while that string lives unchanged.
SQLCHAR* SqlText(std::string& text) { return reinterpret_cast<SQLCHAR*>(text.data()); }

class BareConnection {
 public:
  explicit BareConnection(const host::Login& login) {
    std::string source = login.name;
    std::string user = login.user;
    std::string password = login.password;
    // The results of the two allocations are not looked at. If one fails, the handle stays null
    // and SQLConnect reports the failure.
    SQLAllocEnv(&environment_);
    SQLAllocConnect(environment_, &connection_);
    Require(SQL_SUCCEEDED(SQLConnect(connection_, SqlText(source), SQL_NTS, SqlText(user), SQL_NTS,
                                     SqlText(password), SQL_NTS)),
            "connecting");
  }

  ~BareConnection() {
    // The reverse of the way they were made: ODBC refuses to free a connection that is still open,
    // or an environment that still has connections.
    SQLDisconnect(connection_);
    SQLFreeConnect(connection_);
    SQLFreeEnv(environment_);
  }

  void Fetch() const {
    SQLINTEGER id = 0;
    char name[31];
    SQLDOUBLE pay;
    SQLSMALLINT grade;
    DATE_STRUCT hired;
    SQLLEN lengths[5];
    std::string select = "SELECT * FROM emp";

    // A new statement for each call, since the driver's side opens a new query each time too.
    SQLHSTMT statement = SQL_NULL_HSTMT;
    SQLAllocStmt(connection_, &statement);
    SQLPrepare(statement, SqlText(select), SQL_NTS);
    // Binding stores the addresses, and each SQLFetch writes through them. The variables and the
    // lengths must therefore outlive the statement, which is dropped before this function returns.
    SQLBindCol(statement, 1, SQL_C_LONG, &id, sizeof id, &lengths[0]);
    SQLBindCol(statement, 2, SQL_C_CHAR, name, sizeof name, &lengths[1]);
    SQLBindCol(statement, 3, SQL_C_DOUBLE, &pay, sizeof pay, &lengths[2]);
    SQLBindCol(statement, 4, SQL_C_SHORT, &grade, sizeof grade, &lengths[3]);
    SQLBindCol(statement, 5, SQL_C_DATE, &hired, sizeof hired, &lengths[4]);
    SQLExecute(statement);
    // The loop also ends at SQL_SUCCESS_WITH_INFO, which a truncated name would give. The count of
    // rows then falls short and the check below fails.
    int rows = 0;
    while (SQLFetch(statement) == SQL_SUCCESS) ++rows;
    SQLFreeStmt(statement, SQL_DROP);
    Require(rows == kRows && id == kRows, "every row");
  }

 private:
  SQLHENV environment_ = SQL_NULL_HENV;
  SQLHDBC connection_ = SQL_NULL_HDBC;
};

void Run(const std::string& what, const host::Login& login, const std::string& fill) {
  host::Host host;
  host::Driver driver(host, "ODBCDRV");
  host::Database db(driver);
  Require(driver.Open() == RC_OK && db.Open(login) == RC_OK, "opening");
  Fill(db, fill);

  // A second connection to the same source, opened once the table is filled. Connecting is not
  // part of the timing.
  const BareConnection bare(login);
  Compare("fetching 200,000 rows of five columns from " + what,
          {"ODBCDRV", [&] { FetchThroughDriver(host, db); }}, {"SQLFetch", [&] { bare.Fetch(); }},
          AtMost(1.15));
  // The database closes before the driver that it came from.
  Require(db.Close() == RC_OK && driver.Close() == RC_OK, "closing");
}

void RunOnSqlite() {
  // Outlives the data source, whose database file lies in it.
  const test::ScratchDirectory directory;
  const test::ScopedDataSource source = test::SqliteSourceIn(directory);
  Run("SQLite", {.name = source.name()}, kSqliteFill);
}

void RunOnMariaDb() {
  // The server has to be running before the database is made, and is destroyed after it.
  const test::MariaDbServer server;
  const test::MariaDbDatabase database(server);
  Run("MariaDB",
      {database.source.name(), test::MariaDbServer::kUser, test::MariaDbServer::kPassword},
      kMariaDbFill);
}

}  // namespace
}  // namespace qx::bench

int main() {
  qx::bench::RunOnSqlite();
  qx::bench::RunOnMariaDb();
}
