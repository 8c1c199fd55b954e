// Instances, their services and their message file; databases and their list.

#include <filesystem>

#include "quarrix/char_services.h"
#include "quarrix/service_keys.h"
#include "tests/common/process.h"
#include "tests/drivers/opening.h"
#include "tests/paradox/driver/fixture.h"

namespace qx::test {
namespace {

TEST_F(ParadoxDriver, DescribesItself) {
  host::DriverDetails details;
  ASSERT_TRUE(Ok(driver_.GetDetails(details)));
  EXPECT_EQ(details.vendor, "Kelvo");
  EXPECT_EQ(details.version.major, 2);
  EXPECT_EQ(details.version.minor, 4);

  // The whole bitmap is compared: the 18 dwords that are not listed are zero, so a capability bit
  // that appears anywhere else fails the test too.
  CapabilityBitmap bitmap;
  ASSERT_TRUE(Ok(db_.GetCapabilities(bitmap)));
  const uint32_t dwords[32] = {0xB5E80000, 0xA0000000, 0, 0x04000000, 0xAB000000,
                               0,          0x22000000, 0, 0xE4000000, 0xFFF40000,
                               0xFC000000, 0x01000000, 0, 0xAE000000};
  EXPECT_THAT(bitmap.dwords, testing::ElementsAreArray(dwords));
}

TEST_F(ParadoxDriver, KeepsTheLastFailureUntilTheNext) {
  EXPECT_EQ(db_.Commit(), RC_NOT_SUPPORTED);
  std::vector<host::TableInfo> tables;
  // A call that succeeds must not clear the record, so GET_LAST_ERROR still has to give the
  // failure of Commit after this one.
  ASSERT_TRUE(Ok(host::ListTables(db_, tables)));
  ErrorRecord error = {};
  ASSERT_TRUE(Ok(driver_.Call(&DriverOpTable::GET_LAST_ERROR, nullptr, &error)));
  EXPECT_EQ(error.return_code, 1);
  EXPECT_EQ(error.driver_code, 1);
  EXPECT_EQ(error.message_number, 6);
  EXPECT_GT(error.time, 36526);
  EXPECT_THAT(host_.memory().Text(error.message), HasSubstr("does not support"));

  // The reserved entries take an object below a database, so one is built by hand with the
  // database as its parent.
  HostObject below = {.parent = &db_.object()};
  EXPECT_EQ(driver_.object().ops->RESERVED_5(&below, 0), RC_NOT_AVAILABLE);
  EXPECT_EQ(driver_.object().ops->RESERVED_6(&below), RC_NOT_AVAILABLE);
}

// U+00A5 is 0x9D in code page 437 and 0xBE in LMBCS, which a second conversion would change.
TEST_F(ParadoxDriver, ConvertsAMessageOnce) {
  // The first name is well formed but has no table, the second is refused for its star, so both
  // ways to a message are covered. The backslash before and the space after pin the name down to
  // its single byte.
  EXPECT_EQ(db_.DropTable("\xBE"), RC_TABLE_NOT_FOUND);
  EXPECT_THAT(Message(), HasSubstr("\\\xBE "));
  EXPECT_EQ(db_.DropTable("\xBE*"), RC_TABLE_NOT_FOUND);
  EXPECT_THAT(Message(), HasSubstr("\\\xBE* "));
}

TEST_F(ParadoxDriver, InstancesShareTheirServicesUntilTheLastCloses) {
  host::Driver second(host_, "PDXDRV");
  const size_t loads = host_.load_count();
  ASSERT_EQ(second.Open(), RC_OK);
  // Had the second instance loaded the system and character services again, the count would rise
  // by more than one.
  EXPECT_EQ(host_.load_count(), loads + 1);  // PDXDRV itself.

  // Taken before Close, so that an entry can still be called on the closed instance. The second
  // driver keeps PDXDRV loaded meanwhile, and the call has to be refused with RC_NOT_SUPPORTED.
  DriverObject& closed = driver_.object();
  ASSERT_TRUE(Ok(db_.Close()));
  ASSERT_TRUE(Ok(driver_.Close()));
  DriverInfo info;
  EXPECT_EQ(closed.ops->GET_DRIVER_INFO(&closed, &info), RC_NOT_SUPPORTED);

  host::Database db(second);
  EXPECT_EQ(db.Open({.name = "S:\\NOWHERE"}), RC_UNKNOWN_DATABASE);
  // Stamping the time and telling the failure show that the second instance can still work after
  // the one that opened first has closed.
  EXPECT_GT(second.last_error().record.time, 0);
}

TEST_F(ParadoxDriver, TellsTheHostTheKindOfEachBlock) {
  CreateCustomers();
  Add(1, Value::Text("a"), Value::Short(1));
  // Fails on purpose, so that the error record below has a message block to look at.
  EXPECT_EQ(db_.DropTable("A*"), RC_TABLE_NOT_FOUND);
  ErrorRecord error = {};
  ASSERT_TRUE(Ok(driver_.Call(&DriverOpTable::GET_LAST_ERROR, nullptr, &error)));
  DriverInfo info = {};
  ASSERT_TRUE(Ok(driver_.Call(&DriverOpTable::GET_DRIVER_INFO, &info)));
  host::Catalog catalog(db_);
  ASSERT_TRUE(Ok(catalog.Open()));
  host::Query query(db_);
  ASSERT_TRUE(Ok(query.Open({.from = {"CUST"}})));
  // Locks the descriptors of CUST's four columns. The second is NAME, whose buffer is a block of
  // its own when it is delivered as varying text.
  const std::span<const ColumnDescriptor> columns =
      host_.memory().Array<const ColumnDescriptor>(query.result().descriptors, 4);
  ASSERT_EQ(columns[1].delivered_type, VARYING_LMBCS);

  const struct {
    const char* block;
    HostRef ref;
    int16_t kind;
  } blocks[] = {
      {"driver", driver_.object().block, 0},
      {"database", db_.object().block, 1},
      {"name", info.name, 3},
      {"vendor", info.vendor, 3},
      {"version", info.version, 3},
      {"character sets", info.charsets, 1},
      {"a character set", host_.memory().Lock<const HostRef>(info.charsets)[0], 3},
      {"message", error.message, 3},
      {"catalog", catalog.ref(), 1},
      {"query", query.ref(), 0},
      {"descriptors", query.result().descriptors, 0},
      {"column items", query.result().items, 1},
      {"column buffer", columns[1].value.buffer.ref, 3},
  };
  for (const auto& [block, ref, kind] : blocks) {
    // The driver names a kind when it allocates a block and again when it locks it. Both have to
    // be the expected one.
    EXPECT_EQ(host_.AllocationKind(ref), kind) << block;
    EXPECT_EQ(host_.LockKind(ref), kind) << block;
  }
}

TEST(ParadoxOpen, TwoHostsCloseInEitherOrder) {
  for (const bool first_closes_first : {true, false}) {
    SCOPED_TRACE(first_closes_first ? "first closes first" : "second closes first");
    host::Host first;
    host::Host second;
    {
      // The drivers live in an inner scope so that they are gone before their hosts are asked for
      // problems. Both are open at once, so closing one must not take away or hand back anything
      // that belongs to the other host.
      host::Driver first_driver(first, "PDXDRV");
      host::Driver second_driver(second, "PDXDRV");
      ASSERT_EQ(first_driver.Open(), RC_OK);
      ASSERT_EQ(second_driver.Open(), RC_OK);
      host::Driver& closes_first = first_closes_first ? first_driver : second_driver;
      host::Driver& closes_last = first_closes_first ? second_driver : first_driver;
      EXPECT_EQ(closes_first.Close(), RC_OK) << closes_first.last_error().message;
      EXPECT_EQ(closes_last.Close(), RC_OK) << closes_last.last_error().message;
    }
    EXPECT_EQ(first.Problems(), "");
    EXPECT_EQ(second.Problems(), "");
  }
}

// Returns 1 for whatever it is asked, so SYSSVCA can be loaded but resolves no service.
int16_t ResolveNothing(ServiceKey*, ServiceValue*, ServiceValue) { return 1; }

TEST(ParadoxOpen, RefusesAHostThatCannotServeItAndKeepsNothing) {
  // Memory version 0 is accepted while 3 is refused. The first two allocations are told apart by
  // the name in the message: DriverState, then version.
  const struct {
    std::function<void(host::Host&)> spoil;
    int16_t code;
    const char* text;
  } cases[] = {
      {[](auto& host) { host.services().memory_mode = MEMORY_MODE_FOREIGN; }, 35,
       "PDXDRV: Bad Memory Manager"},
      {[](auto& host) { host.services().memory_version = 3; }, 35, "PDXDRV: Bad Memory Manager"},
      {[](auto& host) { host.services().memory_version = 0; }, 0, ""},
      {[](auto& host) { host.FailAllocation(1); }, 19,
       "PDXDRV: Driver out of Memory (DriverState)"},
      {[](auto& host) { host.FailAllocation(2); }, 19, "PDXDRV: Driver out of Memory (version)"},
      {[](auto& host) { host.WithholdModule("SYSSVCA"); }, 12,
       "PDXDRV: Error loading System Service Driver (SYSSVCA)"},
      {[](auto& host) { host.ProvideModule("SYSSVCA", ResolveNothing); }, 12,
       "PDXDRV: Unable to resolve all service requests"},
      {[](auto& host) { host.WithholdModule("CHARSVC"); }, 12, "PDXDRV: Error in charsets_init"},
  };
  for (const auto& c : cases) {
    // Each case gets a new host, spoiled before the driver is loaded, because the checks are made
    // while it opens.
    host::Host host;
    c.spoil(host);
    host::Driver driver(host, "PDXDRV");
    EXPECT_EQ(driver.Open(), c.code) << c.text;
    EXPECT_EQ(driver.last_error().message, c.text);
    // Closing after a refused open must do no harm, and the host must hold nothing that is left
    // over.
    driver.Close();
    EXPECT_EQ(host.Problems(), "") << c.text;
  }
}

TEST(ParadoxOpen, SaysNothingButMessageFileWhenMemoryRunsOutWhileLoadingIt) {
  bool refused_for_messages = false;
  // Fails the first allocation, then the second and so on. The loop ends with the run that needs
  // fewer than nth allocations, since in that one nothing fails.
  for (size_t nth = 1;; ++nth) {
    host::Host host;
    host.FailAllocation(nth);
    host::Driver driver(host, "PDXDRV");
    const int16_t code = driver.Open();
    if (!host.allocation_failed()) break;
    if (code == RC_MESSAGE_FILE) {
      refused_for_messages = true;
      EXPECT_EQ(driver.last_error().message, "") << nth;
    } else if (code != RC_OK) {
      EXPECT_NE(driver.last_error().message, "") << nth << " gave " << code;
    }
    driver.Close();
    EXPECT_EQ(host.Problems(), "") << nth;
  }
  // Without this the test would also pass if the loop never met a failure while the messages load.
  EXPECT_TRUE(refused_for_messages);
}

TEST(ParadoxOpen, NeedsItsOwnMessageFile) {
  const ScratchDirectory directory;
  // With PATH unset and the current directory moved to the scratch directory, the message file
  // cannot be picked up from the build. The driver is copied there alone, so the first Open finds
  // none.
  const ScopedVariable path("PATH", std::nullopt);
  const ScopedCurrentDirectory current(directory.dos());
  std::filesystem::copy(ProgramPath("pdxdrv.so"), directory.native());
  const std::string good = ReadFile(ProgramPath("pdxdrv.ri"));
  // The bad files differ from the good one in one point each: byte 6, the version text, or a
  // length cut to 200 bytes.
  std::string other_kind = good;
  other_kind[6] = 1;
  std::string other_version = good;
  other_version.replace(good.find("2.4"), 3, "2.5");

  host::Host host;
  host::Driver driver(host, directory.dos("PDXDRV.DLL"));
  EXPECT_EQ(driver.Open(), RC_MESSAGE_FILE);
  for (const std::string& bad : {other_kind, other_version, good.substr(0, 200)}) {
    directory.Write("pdxdrv.ri", bad);
    EXPECT_EQ(driver.Open(), RC_MESSAGE_FILE);
    EXPECT_EQ(driver.last_error().message, "");
  }
  EXPECT_EQ(host.Problems(), "");

  directory.Write("pdxdrv.ri", good);
  // The same host::Driver opens at last, so the earlier refusals leave nothing behind that blocks
  // a new try.
  ASSERT_EQ(driver.Open(), RC_OK);
  // The message below still comes out whole, so the driver does not look the file up again after
  // Open.
  std::filesystem::remove(directory.native("pdxdrv.ri"));
  host::Database db(driver);
  EXPECT_EQ(db.Open({.name = "S:\\NOWHERE"}), RC_UNKNOWN_DATABASE);
  EXPECT_EQ(driver.last_error().message, "The request failed. S:\\NOWHERE\\");
}

TEST_F(ParadoxDriver, FindsADatabaseByAnyFormOfItsPath) {
  directory_.Write("Data/T.DB", "");
  // Makes a path of 65 characters: if the directory takes 20, a separator and 64 - 20 = 44 letters
  // follow. One more backslash is too many and gets status 269 below.
  const std::string longest_name = directory_.dos(std::string(64 - directory_.dos().size(), 'x'));
  directory_.Write(longest_name.substr(directory_.dos().size() + 1) + "/T.DB", "");
  const ScopedCurrentDirectory current(directory_.dos());
  // These forms vary case, a trailing or doubled backslash, and a start from the drive or the
  // current directory; the relative ones need the change of directory above.
  for (const std::string& name :
       {directory_.dos("data\\"), std::string("s:DATA"), std::string(".\\\\DATA"), longest_name}) {
    host::Database db(driver_);
    std::vector<host::TableInfo> tables;
    ASSERT_TRUE(Ok(db.Open({.name = name}))) << name;
    ASSERT_TRUE(Ok(host::ListTables(db, tables)));
    // T.DB is an empty file and still counts as a table, so the listing goes by names and not by
    // contents.
    EXPECT_EQ(tables.size(), 1U) << name;
  }

  const std::pair<host::Login, int> refused[] = {
      {{.name = longest_name + "\\"}, 269},
      {{.name = "Q:DATA"}, 266},
      {{.name = "Q:\\DATA"}, 263},
      {{.name = "DATA\\T.DB"}, 263},
      {{.name = "DATA", .password = "sixteen letters!"}, 272},
  };
  for (const auto& [login, status] : refused) {
    host::Database db(driver_);
    EXPECT_NE(db.Open(login), RC_OK);
    EXPECT_EQ(Status(), status) << login.name;
  }
}

TEST_F(ParadoxDriver, ListsOneDirectory) {
  const ScopedCurrentDirectory current(directory_.dos());
  std::vector<host::ListItem> items;
  // An empty filter means the current directory, so both filters have to give the same single
  // item.
  for (const std::string& filter : {std::string(), directory_.dos()}) {
    ASSERT_TRUE(Ok(driver_.ListDatabases(items, filter)));
    ASSERT_EQ(items.size(), 1U);
    EXPECT_EQ(items[0].name, directory_.dos() + "\\");
    EXPECT_EQ(items[0].description, "Directory of Paradox tables");
  }
  EXPECT_EQ(driver_.ListDatabases(items, directory_.dos("NO")), RC_UNKNOWN_DATABASE);
  EXPECT_EQ(driver_.ListDatabases(items, std::string(5000, 'x')), RC_BAD_VALUE);
  EXPECT_EQ(Status(), 283);
}

TEST_F(ParadoxDriver, EachDatabaseKeepsItsCharacterSet) {
  host::DriverDetails details;
  ASSERT_TRUE(Ok(driver_.GetDetails(details)));
  ASSERT_EQ(details.charsets.at(0), "United States (437)");
  ASSERT_EQ(details.charsets.at(2), "ANSI (1252)");
  // Sets are numbered from 0, so the size of the list is the first number beyond it.
  EXPECT_EQ(db_.SelectCharset(static_cast<int16_t>(details.charsets.size())), RC_BAD_VALUE);
  EXPECT_EQ(db_.SelectCharset(-1), RC_BAD_VALUE);

  ASSERT_TRUE(Ok(db_.SelectCharset(2)));
  host::Database other(driver_);
  ASSERT_TRUE(Ok(other.Open({.name = directory_.dos()})));
  // The later choice on the other database must leave db_ with set 2. The byte 0xE9 in T.DB below
  // is the code page 1252 form of the host's 0x82.
  ASSERT_TRUE(Ok(other.SelectCharset(1)));

  ASSERT_TRUE(Ok(db_.CreateTable("T", {{"n\x82", VARYING_LMBCS, 9}})));
  // U+00E9, and a box corner that code page 1252 lacks.
  ASSERT_TRUE(Ok(db_.Insert("T", {{"N\x82", Value::Text("caf\x82\xC9")}})));
  EXPECT_THAT(directory_.Read("T.DB"), HasSubstr("caf\xE9?"));
  // The corner was stored as a question mark, so it comes back as one and the original character
  // is lost.
  EXPECT_EQ(Rows({.from = {"T"}, .where = host::Like("n\x82", Value::Text("caf\x82"))}),
            Lines{"caf\x82?"});
}

TEST(ParadoxOpen, PutsTheSystemCodePageFirst) {
  // The code page has to be set before the driver opens. With 850 it moves to the front and 437,
  // the first in EachDatabaseKeepsItsCharacterSet, follows it.
  const ScopedCodePage code_page(850);
  host::Host host;
  host::Driver driver(host, "PDXDRV");
  host::DriverDetails details;
  ASSERT_EQ(driver.Open(), RC_OK);
  ASSERT_EQ(driver.GetDetails(details), RC_OK);
  EXPECT_EQ(details.charsets.at(0), "Multilingual (850)");
  EXPECT_EQ(details.charsets.at(1), "United States (437)");
  EXPECT_EQ(details.charsets.at(2), "ANSI (1252)");
}

// CHARSVC lists a code page whose description finds no room without one.
TEST(ParadoxOpen, ListsEveryCodePageWhenMemoryRunsOut) {
  // The list from a run with enough memory, which the runs with a failing allocation are compared
  // to.
  host::DriverDetails whole;
  {
    host::Host host;
    host::Driver driver(host, "PDXDRV");
    ASSERT_EQ(driver.Open(), RC_OK);
    ASSERT_EQ(driver.GetDetails(whole), RC_OK);
  }
  bool listed_one_without_description = false;
  for (size_t nth = 1;; ++nth) {
    SCOPED_TRACE(nth);
    host::Host host;
    host.FailAllocation(nth);
    {
      host::Driver driver(host, "PDXDRV");
      const int16_t code = driver.Open();
      if (code == RC_OK) {
        host::DriverDetails details;
        ASSERT_EQ(driver.GetDetails(details), RC_OK);
        ASSERT_EQ(details.charsets.size(), whole.charsets.size());
        for (size_t i = 0; i < whole.charsets.size(); ++i) {
          // An entry without a description reads as a pair of quotes. The length of the list must
          // not change, because the host selects a set by its position.
          EXPECT_THAT(details.charsets[i], testing::AnyOf(whole.charsets[i], "\"\""));
          listed_one_without_description |= details.charsets[i] != whole.charsets[i];
        }
      }
    }
    // Asked before the loop may end, so the run in which no allocation fails is checked as well.
    EXPECT_EQ(host.Problems(), "");
    if (!host.allocation_failed()) break;
  }
  EXPECT_TRUE(listed_one_without_description);
}

// The code pages that BrowseNext has still to hand out. It is a global because a plain function in
// a service table can carry no state of its own.
std::vector<std::pair<uint16_t, const char*>> unbrowsed;

// Ignores the browse record and takes entries off the front, so one pass uses the list up and a
// later Open finds it empty unless it is filled again. A null text gets length 0.
CharStatus BrowseNext(BrowseRecord*, uint16_t* code_page, const char** text, uint16_t* length) {
  if (unbrowsed.empty()) return CHS_END_OF_LIST;
  std::tie(*code_page, *text) = unbrowsed.front();
  *length = *text != nullptr ? std::string_view(*text).size() : 0;
  unbrowsed.erase(unbrowsed.begin());
  return CHS_OK;
}

TEST(ParadoxOpen, AddsTheSystemCodePageToAnyListButAnEmptyOne) {
  host::Host host;
  // The real table is copied and a single entry replaced, so the other services still work. The
  // module is declared before the driver and therefore outlives it, as the copied entries point
  // into it.
  const HostModule real = HostModule::Load(host.services(), "CHARSVC");
  CharServiceTable table = *real.entry<const CharServiceTable*>();
  table.TXCMBBROWSECODEPAGE = BrowseNext;
  host.ProvideModule("CHARSVC", &table);
  host::Driver driver(host, "PDXDRV");
  // The list is still empty, and the system code page is not put in to make up for that.
  EXPECT_EQ(driver.Open(), RC_LOAD_FAILED);

  unbrowsed = {{850, ", \tLatin 1"}, {999, nullptr}};
  host::DriverDetails details;
  ASSERT_EQ(driver.Open(), RC_OK);
  ASSERT_EQ(driver.GetDetails(details), RC_OK);
  // 437 is not in the list, so it is added in front under its bare number. The comma and blanks
  // before "Latin 1" are dropped, and the null text shows as quotes.
  EXPECT_THAT(details.charsets, testing::ElementsAre("437", "Latin 1", "\"\""));
  host::Database db(driver);
  ASSERT_EQ(db.Open({}), RC_OK);
  // Set 2 is code page 999, which is listed but cannot be loaded. The failure comes when it is
  // selected, not when the driver opens.
  EXPECT_EQ(db.SelectCharset(2), RC_LOAD_FAILED);
}

// 19 for the driver's own blocks, the binding's 12 where the system services cannot be had, 97
// while the message file loads, success where only a code page's description finds no room, and
// nothing else.
TEST(ParadoxOpen, AFailedAllocationGetsTheAnswerOfItsStep) {
  for (const host::MemoryMode mode : {host::MemoryMode::kFixed, host::MemoryMode::kHandle}) {
    const std::vector<int> codes = OpenDriverUnderFailures("PDXDRV", mode);
    // Ensures that the range of the first two codes below exists. Those two belong to the driver's
    // own blocks, DriverState and version, in both memory modes.
    ASSERT_GT(codes.size(), 2u);
    EXPECT_THAT(std::vector(codes.begin(), codes.begin() + 2), testing::Each(RC_NO_MEMORY));
    EXPECT_THAT(
        codes, testing::Each(testing::AnyOf(RC_NO_MEMORY, RC_LOAD_FAILED, RC_MESSAGE_FILE, RC_OK)));
    EXPECT_THAT(codes, testing::Contains(RC_MESSAGE_FILE));
  }
}

}  // namespace
}  // namespace qx::test
