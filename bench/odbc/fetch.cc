// FETCH_ROW of ODBCDRV against a bare SQLBindCol and SQLFetch loop on the same SQLite source.

#include <sql.h>
#include <sqlext.h>

#include <string>

#include "bench/harness/compare.h"
#include "standins/host/query.h"
#include "tests/odbc/data_source.h"

namespace qx::bench {
namespace {

constexpr int kRows = 200'000;

void Fill(host::Database& db) {
  Require(db.ExecuteCommand("CREATE TABLE emp (id INTEGER, name VARCHAR(30), pay DOUBLE, "
                            "grade SMALLINT, hired DATE)") == RC_OK,
          "creating the table");
  Require(db.ExecuteCommand(
              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
              std::to_string(kRows) +
              ") INSERT INTO emp SELECT i, 'Ren\x82\x65 number ' || i, i * 1.25, i % 100, "
              "date('1990-01-01', (i % 9000) || ' days') FROM n") == RC_OK,
          "filling the table");
}

void FetchThroughDriver(host::Host& host, host::Database& db) {
  host::Query query(db);
  Require(query.Open({.from = {"emp"}}) == RC_OK, "opening the query");
  const size_t allocations = host.allocation_count();
  int rows = 0;
  while (query.Fetch() == RC_OK) ++rows;
  Require(rows == kRows && query[0].number() == kRows, "every row");
  Require(host.allocation_count() == allocations, "no allocation while fetching");
}

SQLCHAR* SqlText(std::string& text) { return reinterpret_cast<SQLCHAR*>(text.data()); }

class BareConnection {
 public:
  explicit BareConnection(std::string source) {
    SQLAllocEnv(&environment_);
    SQLAllocConnect(environment_, &connection_);
    Require(
        SQL_SUCCEEDED(SQLConnect(connection_, SqlText(source), SQL_NTS, nullptr, 0, nullptr, 0)),
        "connecting");
  }

  ~BareConnection() {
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

    SQLHSTMT statement = SQL_NULL_HSTMT;
    SQLAllocStmt(connection_, &statement);
    SQLPrepare(statement, SqlText(select), SQL_NTS);
    SQLBindCol(statement, 1, SQL_C_LONG, &id, sizeof id, &lengths[0]);
    SQLBindCol(statement, 2, SQL_C_CHAR, name, sizeof name, &lengths[1]);
    SQLBindCol(statement, 3, SQL_C_DOUBLE, &pay, sizeof pay, &lengths[2]);
    SQLBindCol(statement, 4, SQL_C_SHORT, &grade, sizeof grade, &lengths[3]);
    SQLBindCol(statement, 5, SQL_C_DATE, &hired, sizeof hired, &lengths[4]);
    SQLExecute(statement);
    int rows = 0;
    while (SQLFetch(statement) == SQL_SUCCESS) ++rows;
    SQLFreeStmt(statement, SQL_DROP);
    Require(rows == kRows && id == kRows, "every row");
  }

 private:
  SQLHENV environment_ = SQL_NULL_HENV;
  SQLHDBC connection_ = SQL_NULL_HDBC;
};

void Run() {
  const test::ScratchDirectory directory;
  const test::ScopedDataSource source = test::SqliteSourceIn(directory);
  host::Host host;
  host::Driver driver(host, "ODBCDRV");
  host::Database db(driver);
  Require(driver.Open() == RC_OK && db.Open({.name = source.name()}) == RC_OK, "opening");
  Fill(db);

  const BareConnection bare(source.name());
  Compare("fetching 200,000 rows of five columns",
          {"ODBCDRV", [&] { FetchThroughDriver(host, db); }}, {"SQLFetch", [&] { bare.Fetch(); }},
          AtMost(1.15));
}

}  // namespace
}  // namespace qx::bench

int main() { qx::bench::Run(); }
