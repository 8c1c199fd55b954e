/*
 * Opens, closes and reopens drivers, and repeats one complete session while a different allocation
 * fails each time. `TravelTheRoad` is that session: it reports the first failure and collects what
 * was read, and the allocation test judges both. The database belongs to the source and not to the
 * connection, so tables outlast a close and a broken session may leave one behind.
 */
#include "standins/host/catalog.h"
#include "tests/drivers/suite.h"

namespace qx::test {
namespace {

using host::Value;

// The whole road from loading the driver to unloading it. Gives the first failure; `result` gets
// what was read on the way.
int16_t TravelTheRoad(Connection& connection, const Source& source, Lines& result) {
  host::Database& db = connection.db;
  std::vector<host::ColumnInfo> columns;
  std::vector<host::Row> rows;
  // The steps depend on each other in this order. After a failure the rest are skipped, and only
  // the close at the end still runs.
  const std::function<int16_t()> steps[] = {
      [&] { return connection.Open(source); },
      [&] { return db.CreateTable("items", ItemColumns()); },
      [&] {
        return db.Insert("items", {{"id", Value::Double(1)}, {"title", Value::Text("nut")}});
      },
      [&] {
        return db.Insert("items", {{"id", Value::Double(2)}, {"title", Value::Text("pin")}});
      },
      [&] { return connection.Settle(); },
      [&] { return host::ListColumns(db, "items", columns); },
      [&] {
        // The columns are asked for in the reverse of the table's order, so the row reads "pin|2".
        const host::Select select = {.from = {"items"},
                                     .columns = {"title", "id"},
                                     .where = host::Equal("title", Value::Text("pin"))};
        return host::SelectAll(db, select, rows);
      },
      [&] { return db.DropTable("items"); },
      [&] { return connection.Settle(); },
  };
  int16_t code = RC_OK;
  for (const auto& step : steps) {
    if (code == RC_OK) code = step();
  }
  for (const host::Row& row : rows) {
    result.push_back(Line(row));
    // DBCORE reports a value for which it had no memory in the column's status.
    if (code == RC_OK && row.front().status == RC_NO_MEMORY) code = RC_NO_MEMORY;
  }
  // Added even after a failure; the caller compares `result` only when the code is RC_OK.
  result.push_back(std::to_string(columns.size()) + " columns");
  return connection.driver.Finally(code, [&] { return connection.Close(); });
}

TEST_P(DriverSuite, DescribesItself) {
  host::DriverDetails details;
  ASSERT_TRUE(Ok(connection_->driver.GetDetails(details)));
  EXPECT_NE(details.name, "");
  EXPECT_FALSE(details.charsets.empty());

  CapabilityBitmap bitmap;
  ASSERT_TRUE(Ok(db().GetCapabilities(bitmap)));
  for (const Capability item : {DDL_TBL_CREATE, DDL_TBL_DROP, INSERT_VALUES, QUERY_WHERE}) {
    EXPECT_TRUE(HasCapability(&bitmap, item)) << item;
  }
}

TEST_P(DriverSuite, RowsOutliveTheDriver) {
  CreateItems();
  ASSERT_TRUE(Ok(connection_->Close()));
  EXPECT_EQ(connection_->host.Problems(), "");
  ASSERT_TRUE(Ok(connection_->Open(*source_)));
  EXPECT_EQ(Ids(), "12345");
}

TEST_P(DriverSuite, AnUnknownDatabaseLeavesTheDriverUsable) {
  // Only the database is closed; the driver stays open and must take another login after the
  // refusal.
  ASSERT_TRUE(Ok(db().Close()));
  host::Login unknown = source_->database_login;
  unknown.name = "nowhere";
  EXPECT_EQ(db().Open(unknown), GetParam().unknown_database);
  EXPECT_TRUE(Ok(db().Open(source_->database_login)));
}

TEST_P(DriverSuite, AnyAllocationMayFail) {
  // From here on the fixture's connection is open only for cleaning up between rounds. It is
  // closed again when the test returns, so TearDown closes it a second time and expects RC_OK.
  ASSERT_TRUE(Ok(connection_->Close()));
  for (size_t nth = 1; !HasFailure(); ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth));
    Connection failing(GetParam());
    // Set before the road begins, so that opening is covered too.
    failing.host.FailAllocation(nth);
    Lines result;
    const int16_t code = TravelTheRoad(failing, *source_, result);
    // A driver may get over a failed allocation, but if it reports success, the result has to be
    // complete.
    if (code == RC_OK) {
      EXPECT_EQ(result, (Lines{"pin|2", "3 columns"}));
    }
    // A close that was refused for want of memory must work now.
    EXPECT_EQ(failing.Close(), RC_OK);
    EXPECT_EQ(failing.host.Problems(), "");
    // This round never came to its nth allocation, so every earlier one has had its turn. The road
    // must then have succeeded, and `nth` above 1 shows that at least one allocation was really
    // made to fail.
    if (!failing.host.allocation_failed()) {
      EXPECT_EQ(code, RC_OK) << failing.driver.last_error().message;
      EXPECT_GT(nth, 1u);
      return;
    }

    ASSERT_TRUE(Ok(connection_->Open(*source_)));
    // A round that broke off may have left `items`, which would make the next create fail. A
    // refusal is fine, as the table may not exist.
    if (db().DropTable("items") == RC_OK) {
      EXPECT_TRUE(Ok(connection_->Settle()));
    }
    ASSERT_TRUE(Ok(connection_->Close()));
  }
}

}  // namespace
}  // namespace qx::test
