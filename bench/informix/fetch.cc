// FETCH_ROW of IFXDRV against a bare fetch loop on the client library.

#include "bench/harness/compare.h"
#include "standins/esql/esql.h"
#include "standins/host/query.h"
#include "tests/informix/server.h"

namespace qx::bench {
namespace {

constexpr int kRows = 100'000;

void FetchThroughDriver(host::Host& host, host::Database& db) {
  host::Query query(db);
  Require(query.Open({.from = {"emp"}}) == RC_OK, "opening the query");
  // Taken after the opening, which may allocate. From here to the end of the data the count must
  // stand still.
  const size_t allocations = host.allocation_count();
  int rows = 0;
  while (query.Fetch() == RC_OK) ++rows;
  Require(rows == kRows && host.allocation_count() == allocations, "every row, no allocation");
}

void FetchBare() {
  int32_t id = 0;
  // Thirty characters, the width of the column, and a terminator.
  char name[31];
  double pay = 0;
  int16_t grade = 0;
  int32_t hired = 0;
  EsqlColumn columns[] = {{CLONGTYPE, sizeof id, &id},
                          {CVCHARTYPE, sizeof name, name},
                          {CDOUBLETYPE, sizeof pay, &pay},
                          {CSHORTTYPE, sizeof grade, &grade},
                          {CDATETYPE, sizeof hired, &hired}};
  const EsqlDescriptor into = {std::size(columns), columns};
  // The statement and its cursor share one name.
  WIQPREPARE("bare", "SELECT * FROM emp");
  WIQDDCLCUR("bare", "bare");
  WIQCOPEN("bare", 0, nullptr);
  // The outcome is copied after each fetch, so the loop ends at the first one that reports
  // anything but success. The check below relies on that last fetch leaving id as the row before
  // it set it.
  for (EsqlOutcome outcome = {}; outcome.sqlcode == SQLCODE_OK; WCOPYSQLCASTRUCT(&outcome)) {
    WIQNFTCH("bare", &into);
  }
  WIQFREE("bare");
  // The ids run from 1 to kRows in the order of insertion, so the last one shows that the loop
  // reached the final row.
  Require(id == kRows, "every row");
}

void Run() {
  // Declared first and so destroyed last, after the database and the driver that use it.
  const test::InformixServer server;
  host::Host host;
  host::Driver driver(host, "IFXDRV");
  host::Database db(driver);
  Require(driver.Open() == RC_OK && db.Open({.name = "plain"}) == RC_OK, "opening");
  Require(db.ExecuteCommand("CREATE TABLE emp (id INTEGER, name VARCHAR(30), pay FLOAT, "
                            "grade SMALLINT, hired DATE)") == RC_OK,
          "creating the table");
  // The recursive query counts from 1 to kRows; row 102 gets a pay of 127.5 and a grade of 2. The
  // e after \x82 is written as \x65, because a plain e would be read as one more hexadecimal digit
  // of the escape.
  Require(db.ExecuteCommand("INSERT INTO emp WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                            "i + 1 FROM n WHERE i < " +
                            std::to_string(kRows) +
                            ") SELECT i, 'Ren\x82\x65 number ' || i, i * 1.25, MOD(i, 100), "
                            "'12/31/1999' FROM n") == RC_OK,
          "filling the table");
  Compare("fetching 100,000 rows of five columns",
          {"IFXDRV", [&] { FetchThroughDriver(host, db); }}, {"WIQNFTCH", FetchBare}, AtMost(1.15));
}

}  // namespace
}  // namespace qx::bench

int main() { qx::bench::Run(); }
