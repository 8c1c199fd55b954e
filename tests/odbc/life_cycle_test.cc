/*
 * Checks the opening, listing, sharing and closing of driver instances and sources, with real
 * SQLite sources where one must connect. List drives the three list calls by hand, so that the
 * codes after the end can be seen, which a loop that stops at the end would hide. The other tests
 * go through the host's classes and rely on the fixture to close what they leave open.
 */
#include <gmock/gmock.h>

#include <map>

#include "platform/ascii.h"
#include "standins/host/catalog.h"
#include "tests/drivers/opening.h"
#include "tests/odbc/fixture.h"

namespace qx::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A list, step by step.
class List {
 public:
  // The call without a record returns the number of bytes that a record needs, not a return code,
  // and the second call begins the list in a buffer of that size. The same buffer must serve each
  // later step and END_LIST in the destructor.
  List(host::Driver& driver, const char* filter) : driver_(driver) {
    const int16_t size =
        driver.object().ops->BEGIN_DATABASE_LIST(&driver.object(), nullptr, filter, nullptr);
    bytes_.resize(size);
    EXPECT_EQ(driver.Call(&DriverOpTable::BEGIN_DATABASE_LIST, nullptr, filter, &record()), RC_OK);
  }
  ~List() { EXPECT_EQ(driver_.Call(&DriverOpTable::END_LIST, &record()), RC_OK); }

  ListRecord& record() { return *reinterpret_cast<ListRecord*>(bytes_.data()); }

  std::vector<int> Steps(size_t count) {
    return Codes(count, [this] { return driver_.Call(&DriverOpTable::NEXT_LIST_ITEM, &record()); });
  }

 private:
  host::Driver& driver_;
  std::vector<std::byte> bytes_;
};

TEST_F(SqliteTest, TheListGivesEachSourceOnceAndThenStaysAtItsEnd) {
  const ScopedDataSource guarded(kSqliteDriver, {{"dbaccess", "UID=required;PWD=required"}});
  const ScopedDataSource named(kSqliteDriver, {{"dbaccess", "uid;Password"}});
  ASSERT_EQ(driver_.Open(), RC_OK);
  // The fixture's source and the two above make three items; 14 marks the end and is given again
  // on each further step. Since the map below would hide a source listed twice, this count is what
  // rules it out.
  EXPECT_THAT(List(driver_, nullptr).Steps(5), ElementsAre(0, 0, 0, 14, 14));

  std::vector<host::ListItem> items;
  ASSERT_EQ(driver_.ListDatabases(items), RC_OK);
  std::map<std::string, uint16_t> flags;
  for (const host::ListItem& item : items) flags[item.name] = item.flags;
  EXPECT_EQ(flags, (decltype(flags){
                       {source_.name(), 0}, {guarded.name(), 0xC000}, {named.name(), 0x8000}}));
}

TEST_F(SqliteTest, AFilterFindsOnlyTheSourceOfThatName) {
  ASSERT_EQ(driver_.Open(), RC_OK);
  List list(driver_, AsciiUpper(source_.name()).c_str());
  EXPECT_THAT(list.Steps(1), ElementsAre(0));
  EXPECT_EQ(list.record().name, source_.name());
  // A list with a filter gives 14 only once and then 103, while an unfiltered one stays at 14.
  EXPECT_THAT(list.Steps(2), ElementsAre(14, 103));

  // Neither is the name of a source, and a part of a name does not match. A text of 39 characters
  // still counts as a name, so it is unknown instead of ignored.
  for (const std::string& filter : {std::string("source"), std::string(39, 's')}) {
    EXPECT_THAT(List(driver_, filter.c_str()).Steps(1), ElementsAre(RC_UNKNOWN_DATABASE));
  }

  // One too long to be a name is none, and every source is listed.
  List everything(driver_, std::string(40, 's').c_str());
  EXPECT_THAT(everything.Steps(1), ElementsAre(0));
  EXPECT_EQ(everything.record().name, source_.name());
  EXPECT_THAT(everything.Steps(2), ElementsAre(14, 14));
}

TEST_F(SqliteTest, WhatIsInUseIsNotClosed) {
  Open();
  ASSERT_EQ(db_.CreateTable("t", {{"n", DOUBLE}}), RC_OK);
  EXPECT_EQ(driver_.Close(), RC_DATABASES_OPEN);
  EXPECT_EQ(Recorded().record.driver_code, RC_DATABASES_OPEN);

  host::Query query(db_);
  host::Catalog catalog(db_);
  ASSERT_EQ(query.Prepare({.from = {"t"}}), RC_OK);
  ASSERT_EQ(catalog.Open(), RC_OK);
  // With a statement and a catalog both open, the statement is reported first. The catalog is
  // reported only once the query has been closed.
  EXPECT_EQ(db_.Close(), RC_STATEMENTS_OPEN);
  ASSERT_EQ(query.Close(), RC_OK);
  EXPECT_EQ(db_.Close(), RC_LISTS_OPEN);
  ASSERT_EQ(catalog.Close(), RC_OK);
  ASSERT_EQ(db_.Close(), RC_OK);

  // The list ends with the test's scope, before TearDown closes the driver.
  const List list(driver_, nullptr);
  EXPECT_EQ(driver_.Close(), RC_LISTS_OPEN);
}

TEST_F(SqliteTest, InstancesShareTheEnvironmentUntilTheLastCloses) {
  host::Driver first(host_, "ODBCDRV");
  ASSERT_EQ(first.Open(), RC_OK);
  Open();
  // The instance that opened first, and so set up the environment, is the one that closes. The
  // database of the other must go on working.
  ASSERT_EQ(first.Close(), RC_OK);
  EXPECT_EQ(db_.CreateTable("t", {{"n", DOUBLE}}), RC_OK);

  host::DriverDetails details;
  ASSERT_EQ(driver_.GetDetails(details), RC_OK);
  EXPECT_EQ(details.vendor + ' ' + details.name, "Kelvo ODBC");
  EXPECT_THAT(details.charsets, ElementsAre("ANSI"));
}

TEST_F(OdbcTest, ASourceThatCannotBeOpenedSaysWhy) {
  const ScopedDataSource no_library("/nowhere/libabsent.so");
  const ScopedDataSource long_name(kSqliteDriver, {}, std::string(32, 's'));
  // The source is in the manager's list but has no section and so no driver, which is a failure to
  // connect and not an unknown name. No ScopedDataSource owns the entry, so it is deleted by hand
  // at the end.
  WriteOdbcIni("ODBC Data Sources", "driverless", "listed only");
  ASSERT_EQ(driver_.Open(), RC_OK);

  EXPECT_EQ(db_.Open({}), RC_UNKNOWN_DATABASE);
  EXPECT_EQ(db_.Open({.name = "nowhere"}), RC_UNKNOWN_DATABASE);
  EXPECT_EQ(db_.Open({.name = "driverless"}), RC_DATABASE_ERROR);
  EXPECT_EQ(db_.Open({.name = long_name.name()}), RC_BAD_VALUE);
  EXPECT_EQ(db_.Open({.name = no_library.name()}), RC_DATABASE_ERROR);
  EXPECT_THAT(db_.last_error().message, HasSubstr("libabsent.so"));
  WriteOdbcIni("ODBC Data Sources", "driverless", nullptr);
}

TEST_F(OdbcTest, HandleMemoryIsRefused) {
  host::Host other(host::MemoryMode::kHandle);
  EXPECT_EQ(host::Driver(other, "ODBCDRV").Open(), RC_HOST_MISMATCH);
  // The refusal must leave no memory of the host behind.
  EXPECT_EQ(other.allocation_count(), 0u);
}

// 19 for the instance and its texts, 20 for the list of character sets.
TEST(OdbcOpen, AFailedAllocationGetsTheAnswerOfItsStep) {
  EXPECT_THAT(OpenDriverUnderFailures("ODBCDRV", host::MemoryMode::kFixed,
                                      {.options = "driver=C:\\ODBC\\qodbf.dll"}),
              testing::ElementsAre(19, 19, 19, 19, 19, 19, 20));
}

}  // namespace
}  // namespace qx::test
