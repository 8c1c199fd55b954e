/*
 * Tests the directory editor twice over: its catalog directly, against a directory in a temporary
 * home, and the whole program through its windows. The direct tests collect complaints in a list
 * and open a second catalog to see what was really written. Two of the requester's functions are
 * replaced by ones that count and then pass the call on, which lets a test make a chosen read
 * fail. The window test can see only pixels, so it compares pictures of the count with each other
 * and reads the directory for the facts.
 */
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>

#include "diredit/catalog.h"
#include "diredit/strings.h"
#include "platform/ui/desktop.h"
#include "tests/controllers/eedm/eedm_home.h"
#include "tests/platform/ui/display.h"

// The requester's next entry, which a test can make fail, and its closing of a scan, which a test
// can count. Both hand on to the requester.
namespace {
// At 0 the next read fails. Counting goes on downwards, so the initial -1 moves away from 0 and
// lets reads through.
int reads_before_failure = -1;
int closed_scans = 0;
}  // namespace

// The program's own definition is found before the library's, and RTLD_NEXT then looks up the
// library's. The lookup uses __func__, so this function must keep the requester's name. A failure
// is provoked by passing scan 0, which makes the error a real one from the requester.
int16_t RqNextEntry(uint16_t scan, const DirectoryEntry** entry, Sqlca* sqlca) {
  static const auto next = reinterpret_cast<decltype(&RqNextEntry)>(dlsym(RTLD_NEXT, __func__));
  constexpr uint16_t kNoScan = 0;
  return next(reads_before_failure-- == 0 ? kNoScan : scan, entry, sqlca);
}

int16_t RqCloseScan(uint16_t scan, Sqlca* sqlca) {
  static const auto next = reinterpret_cast<decltype(&RqCloseScan)>(dlsym(RTLD_NEXT, __func__));
  ++closed_scans;
  return next(scan, sqlca);
}

namespace qx::diredit {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Texts = std::vector<std::string>;

class Diredit : public testing::Test {
 protected:
  // Each call reads the directory anew, so a second catalog shows what is stored and not what the
  // first remembers. The callback holds this fixture, and all catalogs add to the same complaints.
  Catalog Open() {
    return Catalog([this](const Complaint& complaint) { complaints_.push_back(complaint.text); });
  }

  static Texts Aliases(const Catalog& catalog) {
    Texts aliases;
    for (const DirEdRecord& record : catalog.records()) aliases.push_back(record.alias);
    return aliases;
  }

  test::EedmHome home_;
  Texts complaints_;
};

// The record just added is current, so after M, Z and A it is A at index 0. Renaming it to N moves
// it between M and Z, and the index follows to 1. Deleting makes the next record current, or the
// one before when the last in the list goes: N, then Z, then M. The count is empty until there has
// been a record, which is why a fresh catalog shows nothing where the emptied one says "No
// Records...".
TEST_F(Diredit, KeepsItsListInOrderAndCountsIt) {
  Catalog catalog = Open();
  EXPECT_EQ(catalog.CountText(), "");
  for (const char* alias : {"M", "Z", "A"}) ASSERT_TRUE(catalog.Add({alias, "DB", "", "", 850}));
  EXPECT_EQ(catalog.CountText(), "3 Records...");

  DirEdRecord commented = *catalog.current();
  commented.comment = "New";
  ASSERT_TRUE(catalog.Modify(commented));
  EXPECT_EQ(catalog.index(), 0u);
  EXPECT_EQ(catalog.current()->comment, "New");

  DirEdRecord renamed = *catalog.current();
  renamed.alias = "N";
  ASSERT_TRUE(catalog.Modify(renamed));
  EXPECT_EQ(catalog.index(), 1u);
  EXPECT_THAT(Aliases(Open()), ElementsAre("M", "N", "Z"));
  EXPECT_EQ(Open().records()[1].code_page, 850);
  EXPECT_EQ(Open().records()[1].comment, "New");

  for (const char* next : {"Z", "M"}) {
    catalog.Delete();
    EXPECT_EQ(catalog.current()->alias, next);
  }
  catalog.Delete();
  EXPECT_EQ(catalog.CountText(), "No Records...");
  EXPECT_EQ(Open().CountText(), "");
  EXPECT_EQ(catalog.RequireCurrent(), nullptr);
  EXPECT_THAT(complaints_, ElementsAre(text::kNoSelection));
}

// B and A are read and the third read fails. What was read is still sorted and shown, and the scan
// is closed once in spite of the error.
TEST_F(Diredit, KeepsTheEntriesReadBeforeAReadFails) {
  for (const char* alias : {"B", "A", "C"}) home_.Catalog(alias);
  reads_before_failure = 2;
  closed_scans = 0;
  Catalog catalog = Open();
  EXPECT_THAT(Aliases(catalog), ElementsAre("A", "B"));
  EXPECT_THAT(complaints_, ElementsAre(HasSubstr("-1058")));
  EXPECT_EQ(closed_scans, 1);
  EXPECT_EQ(catalog.current(), nullptr);
}

// Fields are padded with blanks, but a zero byte ends one early, so what follows it in the comment
// is not shown. The blank database comes out empty, and the adapter number 1 becomes the character
// '1'.
TEST_F(Diredit, EndsAFieldOfAnEntryAtAZeroByte) {
  DirectoryEntry entry;
  std::memset(&entry, ' ', sizeof(entry));
  std::memcpy(entry.alias, "ABC\0\0\0\0\0", sizeof(entry.alias));
  std::memcpy(entry.comment, "Stock\0 on hand", 14);
  entry.code_page = 437;
  entry.adapter = 1;
  home_.folder().Write("directory", std::string(reinterpret_cast<char*>(&entry), sizeof(entry)));

  const Catalog catalog = Open();
  ASSERT_EQ(catalog.records().size(), 1u);
  const DirEdRecord& record = catalog.records()[0];
  EXPECT_EQ(record.alias, "ABC");
  EXPECT_EQ(record.database, "");
  EXPECT_EQ(record.comment, "Stock");
  EXPECT_EQ(record.code_page, 437);
  EXPECT_EQ(record.adapter, '1');
}

// A change removes the old entry and adds the new one. The alias ../X is refused, and then the old
// entry cannot return either, because its database now begins with a slash. Modify still returns
// true, as the list has changed, and the record is gone from it.
TEST_F(Diredit, SaysWhenAnEntryCannotBePutBack) {
  home_.Catalog("ONE");
  std::string file = home_.folder().Read("directory");
  file[offsetof(DirectoryEntry, database)] = '/';
  home_.folder().Write("directory", file);

  Catalog catalog = Open();
  catalog.Select(0);
  EXPECT_TRUE(catalog.Modify({"../X", "DB"}));
  EXPECT_THAT(complaints_, ElementsAre(HasSubstr("-1000"), text::kRecordLost));
  EXPECT_EQ(catalog.current(), nullptr);
  EXPECT_EQ(catalog.CountText(), "No Records...");
}

// Opening and adding each complain, hence two messages. Adding must not write, or it would replace
// a file that might still be repaired.
TEST_F(Diredit, ComplainsOfADamagedDirectoryAndLeavesIt) {
  home_.folder().Write("directory", "cut short");
  Catalog catalog = Open();
  EXPECT_FALSE(catalog.Add({"A", "A"}));
  EXPECT_THAT(complaints_, ElementsAre(HasSubstr("-1038"), HasSubstr("-1038")));
  EXPECT_EQ(home_.folder().Read("directory"), "cut short");
}

using Pixels = std::vector<uint32_t>;

// The catalog dialog as the screen shows it. Nothing paints what a closed window leaves until the
// dialog itself draws again, and the record dialog covers parts of the count and the list. So a
// count after the record dialog counts only once the first line of the list shows as selected
// where that dialog covered it.
class CatalogOnScreen {
 public:
  // Waits for the empty list to be painted, so that the first picture of the count is not taken
  // from a half-drawn window. The window is held by reference and must outlive this object.
  explicit CatalogOnScreen(const test::Window& catalog) : catalog_(catalog) {
    test::WaitUntil("the list", [this] { return Pixel(kEmptyList) == kWhite; });
  }

  Pixels Count() const { return catalog_.Pixels(16, 16, 136, 20); }

  static bool IsBlank(const Pixels& pixels) {
    return std::ranges::all_of(pixels, [&](uint32_t pixel) { return pixel == pixels[0]; });
  }

  // The count once it differs from `before` and shows, as it does once there has been a record.
  Pixels CountAfter(const Pixels& before, bool first_line_selected = false) const {
    // Set by the condition on each try, so the picture returned is the very one that passed the
    // check.
    Pixels now;
    test::WaitUntil("a new count", [&] {
      // The accent colour has a further byte below its red, green and blue, which the shift
      // removes to match a pixel.
      if (first_line_selected && Pixel(kFirstLineCovered) != ui::kAccentColor >> 8) return false;
      now = Count();
      return now != before && !IsBlank(now);
    });
    return now;
  }

 private:
  struct Point {
    int x;
    int y;
  };
  static constexpr Point kEmptyList = {20, 40};
  static constexpr Point kFirstLineCovered = {140, 46};
  static constexpr uint32_t kWhite = 0xFFFFFF;

  uint32_t Pixel(Point point) const { return catalog_.Pixels(point.x, point.y, 1, 1)[0]; }

  const test::Window& catalog_;
};

TEST_F(Diredit, AddsChangesAndDeletesThroughItsWindows) {
  test::Display display;
  const auto program = display.Start({test::ProgramPath("diredit")});
  const test::Window main = display.NextWindow(text::kTitle);
  const test::Window catalog = display.NextWindow("Database Manager Catalog");
  const CatalogOnScreen screen(catalog);
  EXPECT_EQ(display.CountWindows(text::kBoxCaption), 0);
  Pixels shown = screen.Count();
  EXPECT_TRUE(CatalogOnScreen::IsBlank(shown));  // No count before the first record.

  // The first one with an empty alias, which takes the name of the database.
  std::vector<Pixels> counts;
  // The database name is entered in lower case and may be too long. The alias made from it is in
  // capitals and cut to eight characters, so payroll1990 is listed as PAYROLL1.
  for (const char* database : {"stock", "payroll1990"}) {
    catalog.Press("alt+a");
    const test::Window record = display.NextWindow(text::kAddCaption);
    record.Press("Tab");
    record.Type(database);
    record.Press("Return");
    record.WaitUntilGone();
    // Leaves the picture for one record in counts[0] and for two in counts[1], which the deletions
    // below are compared with.
    counts.push_back(shown = screen.CountAfter(shown, /*first_line_selected=*/true));
  }
  host::Host host;
  host::Driver driver(host, "DBCORE");
  std::vector<host::ListItem> items;
  ASSERT_EQ(driver.Open(test::EedmHome::DriverLogin()), RC_OK);
  ASSERT_EQ(driver.ListDatabases(items), RC_OK);
  EXPECT_THAT(items, ElementsAre(testing::Field(&host::ListItem::name, "STOCK"),
                                 testing::Field(&host::ListItem::name, "PAYROLL1")));

  // The second one, which has just been added, is current.
  catalog.Press("alt+m");
  // The new alias belongs to the other record, so the change is refused with a message box. The
  // record dialog stays open behind it and has to be closed separately.
  const test::Window record = display.NextWindow(text::kEditCaption);
  record.Press("ctrl+a");
  record.Type("stock");
  record.Press("Return");
  const test::Window box = display.NextWindow(text::kBoxCaption);
  box.Press("Return");
  box.WaitUntilGone();
  record.Press("Escape");
  record.WaitUntilGone();
  // The refused change has put the old entry back, complete with its database.
  const Catalog restored = Open();
  EXPECT_THAT(Aliases(restored), ElementsAre("PAYROLL1", "STOCK"));
  EXPECT_EQ(restored.records()[0].database, "PAYROLL1");

  // Waits for the directory itself to shrink, since the key press returns before the program has
  // acted on it.
  const auto delete_current = [&](size_t left) {
    catalog.Press("alt+d");
    display.NextWindow(text::kDeleteCaption).Press("alt+y");
    test::WaitUntil("the deletion", [&] { return Open().records().size() == left; });
  };
  delete_current(1);
  EXPECT_EQ(screen.CountAfter(counts[1]), counts[0]);
  delete_current(0);
  EXPECT_NE(screen.CountAfter(counts[0]), counts[1]);  // A text of its own for no records.
  catalog.Press("alt+q");
  catalog.WaitUntilGone();
  main.Press("Escape");
  EXPECT_EQ(program->Wait(), 0);
}

}  // namespace
}  // namespace qx::diredit
