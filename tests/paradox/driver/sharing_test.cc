// One user on a network drive. qxhost_test.cc has two at once.

#include "tests/paradox/driver/fixture.h"

namespace qx::test {
namespace {

using testing::Contains;
using testing::Not;

class NetworkDrive : public ParadoxDriver {
 protected:
  void SetUp() override {
    // The blank before the path must not matter.
    ASSERT_TRUE(Ok(driver_.Open({.options = " N:\\"})));
    ASSERT_TRUE(Ok(db_.Open({.name = "N:\\"})));
    CreateCustomers();
    AddNumbered(2);
  }

  // A lock shows as a file with the table's name and the extension LCK.
  bool IsLocked(const std::string& table) const {
    return std::filesystem::exists(directory_.native(table + ".LCK"));
  }

  // Being a member, the drive is there before SetUp opens a database on it.
  ScopedDrive drive_{'N', directory_.native(), platform::DriveKind::kRemote};
};

TEST_F(NetworkDrive, AnInstanceIsOneUserWithOneNetworkDirectory) {
  EXPECT_THAT(directory_.Read("PARADOX.NET"), HasSubstr("PDXDRV"));
  // Writing a file brings the directory NET into being, so that the refusals below are not for
  // want of it.
  directory_.Write("NET/keep", "");
  host::Database second(driver_);
  // While db_ is open, its user and network directory bind each further database of the instance.
  // The same name with blanks around it is no other user.
  EXPECT_EQ(second.Open({.name = "N:\\", .user = "B"}), RC_ACCESS_CONFLICT);
  EXPECT_EQ(second.Open({.name = "N:\\", .options = "N:\\NET"}), RC_ACCESS_CONFLICT);
  EXPECT_EQ(second.Open({.name = "N:\\", .options = "\\NET"}), RC_ACCESS_CONFLICT);
  EXPECT_EQ(Status(), 315);
  EXPECT_TRUE(Ok(second.Open({.name = "N:\\", .user = " PDXDRV "})));

  // A second instance counts as another user even in the same process, so it is refused the same
  // network directory. It gets in with NOSHARE, in any case of letters.
  host::Driver instance(host_, "PDXDRV");
  host::Database third(instance);
  ASSERT_EQ(instance.Open(), RC_OK);
  EXPECT_EQ(third.Open({.name = "N:\\", .options = "N:\\"}), RC_ACCESS_CONFLICT);
  ASSERT_EQ(third.Open({.name = "N:\\", .options = "nosHARE"}), RC_OK);
  ASSERT_EQ(third.Close(), RC_OK);

  ASSERT_TRUE(Ok(db_.Close()));
  ASSERT_TRUE(Ok(second.Close()));
  // With the first instance's databases closed, the other may choose its own directory, but that
  // directory must exist.
  EXPECT_EQ(third.Open({.name = "N:\\", .options = "N:\\NONE"}), RC_COMMUNICATION);
  ASSERT_EQ(third.Open({.name = "N:\\", .user = "a name that is too long", .options = "N:\\NET\\"}),
            RC_OK);
  EXPECT_THAT(directory_.Read("NET/PARADOX.NET"), HasSubstr("a name that is"));
}

TEST_F(NetworkDrive, EveryLockedTableComesFreeAgain) {
  CreateCustomers("B");
  CreateCustomers("C");
  // "CUST.DB" here and "cust" below name the same table.
  for (const char* table : {"CUST.DB", "B", "C"}) ASSERT_TRUE(Ok(db_.LockTable(table)));
  EXPECT_EQ(db_.LockTable("B"), RC_DATABASE_ERROR);
  EXPECT_EQ(db_.DropTable("B"), RC_DATABASE_ERROR);
  EXPECT_EQ(db_.LockTable("NONE"), RC_TABLE_NOT_FOUND);
  ASSERT_TRUE(Ok(db_.ExecuteCommand("WRITE PROTECT=B")));
  EXPECT_TRUE(IsLocked("B"));

  // B is unlocked twice: the second time finds no lock and still succeeds.
  for (const char* table : {"cust", "B", "B"}) EXPECT_TRUE(Ok(db_.UnlockTable(table)));
  EXPECT_FALSE(IsLocked("CUST"));
  EXPECT_FALSE(IsLocked("B"));
  EXPECT_TRUE(IsLocked("C"));

  host::Query query(db_);
  host::Catalog catalog(db_);
  ASSERT_TRUE(Ok(query.Open({.from = {"CUST"}})));
  // Close has to free the lock on C as well as whatever the open query and the half-read catalog
  // hold.
  ASSERT_TRUE(Ok(catalog.Open()));
  ASSERT_TRUE(Ok(catalog.FindTable("B")));
  ASSERT_TRUE(Ok(catalog.NextColumn()));
  ASSERT_TRUE(Ok(db_.Close()));
  EXPECT_THAT(directory_.Names(), Not(Contains(testing::EndsWith(".LCK"))));
}

TEST_F(NetworkDrive, AQueryKeepsItsLockAndItsPlace) {
  host::Query query(db_);
  ASSERT_TRUE(Ok(query.Open({.from = {"CUST"}, .columns = {"ID"}, .for_update = {"ID"}})));
  ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_EQ(QueryCode(db_), RC_DATABASE_ERROR);
  EXPECT_EQ(Status(), 317);
  EXPECT_TRUE(IsLocked("CUST"));

  // An explicit lock on top of the query's own must not move the query: its next row is 1, and
  // that row can still be deleted.
  ASSERT_TRUE(Ok(db_.LockTable("CUST")));
  ASSERT_TRUE(Ok(query.Fetch()));
  EXPECT_EQ(Line(query.row()), "1");
  EXPECT_TRUE(Ok(query.DeleteCurrent()));
}

TEST_F(NetworkDrive, TheEngineOutlastsATableThatALocalDatabaseShares) {
  host::Database local(driver_);
  ASSERT_TRUE(Ok(local.Open({.name = directory_.dos()})));
  host::Query query(local);
  ASSERT_TRUE(Ok(query.Open({.from = {"CUST"}})));
  // The local database still has a query on the table, so closing the network database must not
  // take the engine away from under it.
  ASSERT_TRUE(Ok(db_.Close()));
  EXPECT_TRUE(Ok(query.Fetch()));
  EXPECT_TRUE(Ok(query.Close()));
  EXPECT_FALSE(IsLocked("CUST"));
}

}  // namespace
}  // namespace qx::test
