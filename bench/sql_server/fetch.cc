// FETCH_ROW of DBCORE over MSSCTL against a bare DB-Library loop on the same server.

#include <sybdb.h>

#include <string>

#include "bench/harness/compare.h"
#include "standins/host/query.h"
#include "tests/controllers/mss/tds_server.h"

namespace qx::bench {
namespace {

constexpr int kRows = 100'000;
constexpr int kColumns = 5;

void Fill(host::Database& db) {
  // The recursion ends at i = kRows, so there are exactly that many rows. Row 250, for example,
  // gets a pay of 312.5, a grade of 250 - 2 * 100 = 50 and a date 25 days after the first. The
  // second letter is written as \x65 because a plain "e" is a hexadecimal digit and would become
  // part of the escape before it.
  const std::string batch =
      "CREATE TABLE emp (id int, name varchar(30), pay float, grade smallint, hired datetime); "
      "INSERT INTO emp WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(kRows) +
      ") SELECT i, 'Ren\x82\x65 number ' || i, i * 1.25, i - i / 100 * 100, "
      "date('1990-01-01', (i / 10) || ' days') FROM n";
  Require(db.ExecuteCommand(batch) == RC_OK, "filling the table");
}

void FetchThroughCore(host::Host& host, host::Database& db) {
  host::Query query(db);
  Require(query.Open({.from = {"emp"}}) == RC_OK, "opening the query");
  // Counted after Open, so that the limit below covers the fetching alone. A single allocation for
  // each row would exceed it after ten rows.
  const size_t allocations = host.allocation_count();
  int rows = 0;
  while (query.Fetch() == RC_OK) ++rows;
  Require(rows == kRows, "every row");
  // The name's buffer grows with each further digit.
  Require(host.allocation_count() < allocations + 10, "flat memory");
}

void FetchBare(DBPROCESS* process) {
  dbcmd(process, "SELECT * FROM emp");
  Require(dbsqlexec(process) == SUCCEED && dbresults(process) == SUCCEED, "the bare query");
  int rows = 0;
  for (; dbnextrow(process) == REG_ROW; ++rows) {
    for (int column = 1; column <= kColumns; ++column) {
      Keep(dbdata(process, column));
      Keep(dbdatlen(process, column));
    }
  }
  // The last dbresults also finishes the command. DB-Library does not accept a new one while
  // results are pending, so without it FetchBare could not run twice on one connection.
  Require(rows == kRows && dbresults(process) == NO_MORE_RESULTS, "every bare row");
}

void Run() {
  const test::TdsServer server;
  host::Host host;
  host::Driver driver(host, "DBCORE");
  host::Database db(driver);
  Require(driver.Open(server.DriverLogin()) == RC_OK && db.Open({.name = "stock"}) == RC_OK,
          "opening");
  // Both sides read this one table, so it is filled once, before the comparison starts.
  Fill(db);

  // MSSCTL has started the library.
  LOGINREC* login = dblogin();
  DBSETLUSER(login, test::kUser);
  DBSETLPWD(login, test::kPassword);
  DBSETLCHARSET(login, "ISO-8859-1");
  DBPROCESS* process = dbopen(login, "standin");
  Require(process != nullptr && dbuse(process, "stock") == SUCCEED, "connecting");

  Compare("fetching 100,000 rows of five columns", {"DBCORE", [&] { FetchThroughCore(host, db); }},
          {"DB-Library", [&] { FetchBare(process); }}, AtMost(1.15));
  dbclose(process);
  dbloginfree(login);
}

}  // namespace
}  // namespace qx::bench

int main() { qx::bench::Run(); }
