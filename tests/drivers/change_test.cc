/*
 * Changes and removes rows, by search and through the current row of a query, and checks what
 * remains in the table. Both kinds of change aim at the same rows and share the same new values,
 * so one expected result serves each pair. Refused changes are followed by a fresh read that must
 * show the old rows.
 */
#include "tests/drivers/suite.h"

namespace qx::test {
namespace {

using host::Value;

// Matches the items 4 and 5.
host::Expr Sevens() { return host::Equal("qty", Value::Short(7)); }

// A text with a quote and a null, so that both have to survive the way into an update.
std::vector<host::Assignment> NewValues() {
  return {{"title", Value::Text("o'k")}, {"qty", Value::Null(SHORT_INTEGER)}};
}

// Calls `change` on each row that has a 7.
int16_t ChangeEachSeven(host::Database& db, const std::function<int16_t(host::Query&)>& change) {
  host::Query query(db);
  int16_t code = query.Open({.from = {"items"},
                             .columns = {"id", "title", "qty"},
                             .where = Sevens(),
                             .for_update = {"title", "qty"}});
  while (code == RC_OK && (code = query.Fetch()) == RC_OK) code = change(query);
  // The loop stops only on a code other than RC_OK, so reaching the end of the rows must be turned
  // into success here, while a failed change keeps its code.
  return db.driver().Finally(host::EndIsOk(code), [&] { return query.Close(); });
}

struct Way {
  Capability needs;
  std::function<int16_t(host::Database&)> change;
  Lines afterwards;
};

TEST_P(DriverSuite, EveryAnnouncedWayChangesExactlyItsRows) {
  const Lines deleted = {"1|bolt|10", "2|it's|-3", "3|bracket|null"};
  // The rows without a 7 are the same after either change; an update adds 4 and 5 in their new
  // form.
  Lines updated = deleted;
  updated.insert(updated.end(), {"4|o'k|null", "5|o'k|null"});
  const auto update_current = [](host::Query& query) { return query.UpdateCurrent(NewValues()); };
  const Way ways[] = {
      {UPDATE_SEARCH, [](auto& db) { return db.UpdateWhere("items", NewValues(), Sevens()); },
       updated},
      {DELETE_SEARCH, [](auto& db) { return db.DeleteWhere("items", Sevens()); }, deleted},
      {UPDATE_POSITION, [&](auto& db) { return ChangeEachSeven(db, update_current); }, updated},
      {DELETE_POSITION, [](auto& db) { return ChangeEachSeven(db, &host::Query::DeleteCurrent); },
       deleted},
  };
  // Some way to update is compulsory, whereas a driver without any delete passes.
  EXPECT_TRUE(Can(UPDATE_SEARCH) || Can(UPDATE_POSITION));
  for (const Way& way : ways) {
    if (!Can(way.needs)) continue;
    SCOPED_TRACE("way " + std::to_string(&way - ways));
    // A failed assertion inside CreateItems leaves only that helper, so the test has to be stopped
    // here.
    ASSERT_NO_FATAL_FAILURE(CreateItems());
    EXPECT_TRUE(Ok(way.change(db())));
    ASSERT_TRUE(Ok(connection_->Settle()));
    EXPECT_EQ(Select({.from = {"items"}}), way.afterwards);
    // The next way creates `items` anew, which would be refused if the table were still there.
    ASSERT_TRUE(Ok(db().DropTable("items")));
  }
  EXPECT_TRUE(Ok(connection_->Settle()));
}

// A driver that has no positioned changes at all must refuse them here too.
TEST_P(DriverSuite, OnlyAQueryForUpdateChangesItsRow) {
  CreateItems();
  const Lines before = Select({.from = {"items"}});
  host::Query query(db());
  // No `for_update` here, so the query has a current row but no right to change it.
  ASSERT_TRUE(Ok(query.Open({.from = {"items"}, .columns = {"id", "title", "qty"}})));
  ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_NE(query.UpdateCurrent(NewValues()), RC_OK);
  EXPECT_NE(query.DeleteCurrent(), RC_OK);
  EXPECT_TRUE(Ok(query.Close()));
  ASSERT_TRUE(Ok(connection_->Settle()));
  EXPECT_EQ(Select({.from = {"items"}}), before);
}

TEST_P(DriverSuite, ARefusedInsertChangesNothing) {
  CreateItems();
  const Value id = Value::Double(6);
  EXPECT_NE(db().Insert("absent", {{"id", id}}), RC_OK);
  EXPECT_NE(db().Insert("items", {{"id", id}, {"absent", id}}), RC_OK);
  // The last column name holds SQL text. It has to be refused as a name, or a row could slip in.
  EXPECT_NE(db().Insert("items", {{"id", id}, {"qty) VALUES (7, 7) --", id}}), RC_OK);
  ASSERT_TRUE(Ok(connection_->Settle()));
  EXPECT_EQ(Ids(), "12345");
}

TEST_P(DriverSuite, AnInsertStaysUnlessItIsRolledBack) {
  CreateItems();
  ASSERT_TRUE(Ok(db().Insert("items", {{"id", Value::Double(6)}})));
  // Row 6 is settled before row 7 goes in, so the rollback can take back only row 7.
  ASSERT_TRUE(Ok(connection_->Settle()));
  if (Can(CC_ROLLBACK)) {
    ASSERT_TRUE(Ok(db().Insert("items", {{"id", Value::Double(7)}})));
    ASSERT_TRUE(Ok(db().Rollback()));
  }
  // The condition admits 7 as well as 6, so a row that outlived the rollback would show. The
  // columns that the insert left out come back as null.
  EXPECT_EQ(Select({.from = {"items"}, .where = host::Apply(OP_GT, "id", Value::Double(5))}),
            Lines{"6|null|null"});
}

}  // namespace
}  // namespace qx::test
