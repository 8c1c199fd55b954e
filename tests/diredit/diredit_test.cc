#include <gmock/gmock.h>

#include "diredit/catalog.h"
#include "diredit/strings.h"
#include "tests/controllers/eedm/eedm_home.h"
#include "tests/platform/ui/display.h"

namespace qx::diredit {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Texts = std::vector<std::string>;

class Diredit : public testing::Test {
 protected:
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

TEST_F(Diredit, KeepsItsListInOrderAndCountsIt) {
  Catalog catalog = Open();
  EXPECT_EQ(catalog.CountText(), "");
  for (const char* alias : {"M", "Z", "A"}) ASSERT_TRUE(catalog.Add({alias, "DB", "", "", 850}));
  EXPECT_EQ(catalog.CountText(), "3 Records...");

  DirEdRecord renamed = *catalog.current();
  renamed.alias = "N";
  ASSERT_TRUE(catalog.Modify(renamed));
  EXPECT_EQ(catalog.index(), 1u);
  EXPECT_THAT(Aliases(Open()), ElementsAre("M", "N", "Z"));
  EXPECT_EQ(Open().records()[1].code_page, 850);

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
}

TEST_F(Diredit, ComplainsOfADamagedDirectoryAndLeavesIt) {
  home_.folder().Write("directory", "cut short");
  Catalog catalog = Open();
  EXPECT_FALSE(catalog.Add({"A", "A"}));
  EXPECT_THAT(complaints_, ElementsAre(HasSubstr("-1038"), HasSubstr("-1038")));
  EXPECT_EQ(home_.folder().Read("directory"), "cut short");
}

TEST_F(Diredit, AddsChangesAndDeletesThroughItsWindows) {
  test::Display display;
  const auto program = display.Start({test::ProgramPath("diredit")});
  const test::Window main = display.NextWindow(text::kTitle);
  const test::Window catalog = display.NextWindow("Database Manager Catalog");
  EXPECT_EQ(display.CountWindows(text::kBoxCaption), 0);

  for (const char* database : {"stock", "payroll1990"}) {
    catalog.Press("alt+a");
    const test::Window record = display.NextWindow(text::kAddCaption);
    record.Press("Tab");
    record.Type(database);
    record.Press("Return");
    record.WaitUntilGone();
  }
  host::Host host;
  host::Driver driver(host, "DBCORE");
  std::vector<host::ListItem> items;
  ASSERT_EQ(driver.Open(test::EedmHome::DriverLogin()), RC_OK);
  ASSERT_EQ(driver.ListDatabases(items), RC_OK);
  EXPECT_THAT(items, ElementsAre(testing::Field(&host::ListItem::name, "STOCK"),
                                 testing::Field(&host::ListItem::name, "PAYROLL1")));

  catalog.Press("alt+m");
  const test::Window record = display.NextWindow(text::kEditCaption);
  record.Press("ctrl+a");
  record.Type("stock");
  record.Press("Return");
  const test::Window box = display.NextWindow(text::kBoxCaption);
  box.Press("Return");
  box.WaitUntilGone();
  record.Press("Escape");
  record.WaitUntilGone();
  EXPECT_THAT(Aliases(Open()), ElementsAre("PAYROLL1", "STOCK"));

  for (const size_t left : {1, 0}) {
    catalog.Press("alt+d");
    display.NextWindow(text::kDeleteCaption).Press("alt+y");
    test::WaitUntil("the deletion", [&] { return Open().records().size() == left; });
  }
  catalog.Press("alt+q");
  catalog.WaitUntilGone();
  main.Press("Escape");
  EXPECT_EQ(program->Wait(), 0);
}

}  // namespace
}  // namespace qx::diredit
