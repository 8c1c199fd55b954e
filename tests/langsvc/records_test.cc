// Starting the library, its directory, and choosing tables for a locale.

#include <gmock/gmock.h>

#include <cstring>
#include <vector>

#include "tests/langsvc/fixture.h"

namespace qx::langsvc {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives tests the library's table directory as raw bytes, which they may change in place to see
// how searching and loading respond. Entries are numbered from 1, like the resources they name.
class Directory : public Langsvc {
 protected:
  char* Bytes(int id) { return reinterpret_cast<char*>(directory) + (id - 1) * entry_size; }
  const T3Table* Entry(int id) { return reinterpret_cast<const T3Table*>(Bytes(id)); }

  // The resource number of a loaded table, or 0 for none.
  int IdOf(const T3Table* table) {
    for (int id = 1; table && id <= entry_count; ++id) {
      // Only the first 322 bytes are compared, since the resource name starts right after them in
      // a directory entry.
      if (std::memcmp(table, Entry(id), 322) == 0) return id;
    }
    return 0;
  }

  std::vector<int> Listed() {
    std::vector<int> ids;
    for (const T3Table** entry = list; *entry; ++entry) ids.push_back(IdOf(*entry));
    return ids;
  }

  std::vector<int> Find(TableClass table_class, const char* country, const char* language,
                        uint16_t revision = TXS_ANY_REVISION) {
    // The status is kept in the fixture, so a test can look at it after Find has returned only the
    // numbers.
    status = TXS_FIND_TABLES(directory, entry_size, entry_count, table_class, CHARSET_LMBCS,
                             revision, country, language, list);
    return Listed();
  }

  uint16_t SetUpFlags(CharsetId charset, const char* country, const char* language) {
    // Starting from 0xFF lets an expected 0 prove that the call wrote the flags. The call also
    // uses `list` as its work space, so an earlier result of Find is gone afterwards.
    uint16_t flags = 0xFF;
    EXPECT_EQ(TXS_SETUP_INFO(&tableless, charset, 1, "?", country, language, CHARSET_LMBCS,
                             CHARSET_ANSI, directory, list, entry_size, entry_count, &flags),
              TXS_OK);
    return flags;
  }

  uint16_t entry_size = 0;
  uint16_t entry_count = 0;
  // Must stay below the two counts: members are initialized in order, and this call fills them in.
  // The base class has run CLSINIT by then.
  TableDirectory* directory = CLSGETTABLEHEADERS(&entry_size, &entry_count);
  // Room for all 38 entries and the null that Listed stops at.
  const T3Table* list[39] = {};
  TxsStatus status = TXS_OK;
};

TEST_F(Directory, ListsTheTablesThatTheFirstRecordBinds) {
  EXPECT_EQ(entry_size, 578);
  EXPECT_EQ(entry_count, 38);
  EXPECT_STREQ(Bytes(7) + 322, "#07");
  std::vector<int> bound;
  for (TableClass table_class = 1; table_class <= TABLE_CLASS_COUNT; ++table_class) {
    bound.push_back(IdOf(BoundTable(*CLSGETPINFO(CLS_INFO_LMBCS), table_class)));
  }
  // Position gives the class, counted from 1, and the value gives the resource number. The first
  // record therefore has table 6 for class 1 and nothing for class 2.
  EXPECT_THAT(bound, ElementsAre(6, 0, 29, 17, 0, 21, 24, 23, 2, 4, 0, 0, 1, 22, 33, 0, 31, 32));
}

TEST(LangsvcRecord, KeepsItsTablesInAFixedOrder) {
  std::vector<TableClass> classes;
  for (const T3Table* table : MakeRecord({.country = "NL", .language = "nl"}).tables) {
    TXS_GET_TABLE_CLASS(table, &classes.emplace_back());
  }
  // Slots are not in order of class: class 3 comes before class 1, and 16 follows 4. A 0 stands
  // for a slot that yields no class.
  EXPECT_THAT(classes, ElementsAre(0, 3, 1, 4, 16, 0, 6, 7, 8, 9, 10, 0, 0, 13, 14, 15, 17, 18));
}

TEST_F(Directory, ChoosesTablesByCountryAndLanguage) {
  EXPECT_THAT(Find(TABLE_TO_UPPER, "US", "en"), ElementsAre(2));
  EXPECT_THAT(Find(TABLE_TO_UPPER, "FR", "fr"), ElementsAre(3));
  // A null pointer and "**" both match anything, so the two upper-case tables are listed together.
  EXPECT_THAT(Find(TABLE_TO_UPPER, nullptr, "**"), ElementsAre(2, 3));
  EXPECT_THAT(Find(TABLE_COLLATE_1TO2, "AT", "de"), ElementsAre(25));
  // The country is the same in this line and the next; the language alone decides between tables
  // 18 and 17.
  EXPECT_THAT(Find(TABLE_COLLATE, "NO", "no"), ElementsAre(18));
  EXPECT_THAT(Find(TABLE_COLLATE, "NO", "da"), ElementsAre(17));
  EXPECT_THAT(Find(TABLE_COLLATE, "RO", "sl"), ElementsAre(38));
  EXPECT_THAT(Find(TABLE_COLLATE, "**", "al"), ElementsAre(38));
  EXPECT_THAT(Find(TABLE_COLLATE, "FI", nullptr), ElementsAre(19));
  EXPECT_THAT(Find(TABLE_COLLATE, "**", "en"), IsEmpty());
  EXPECT_EQ(status, TXS_TABLE_NOT_FOUND);

  EXPECT_EQ(TXS_FIND_XLATE_TABLES(directory, entry_size, entry_count, CHARSET_ANSI, CHARSET_LMBCS,
                                  TXS_ANY_REVISION, "US", "en", list),
            TXS_OK);
  EXPECT_THAT(Listed(), ElementsAre(6));

  EXPECT_EQ(SetUpFlags(CHARSET_LMBCS, "US", "en"), 0);
  // Wildcards leave more than one table to choose from. That is reported in the flags, while the
  // call itself still succeeds.
  EXPECT_EQ(SetUpFlags(CHARSET_LMBCS, "**", "**"), SETUP_SEVERAL_CANDIDATES);
  EXPECT_EQ(SetUpFlags(CHARSET_ANSI, "**", "**"), SETUP_CLASS_MISSING);
}

TEST_F(Directory, ChoosesByRevisionAndChecksSignatures) {
  // Raises the high byte of the revision in entry 3. It is now the highest, and a search for
  // exactly 0x0100 finds only entry 2.
  Bytes(3)[135] = 2;
  EXPECT_THAT(Find(TABLE_TO_UPPER, "**", "**", TXS_HIGHEST_REVISION), ElementsAre(3));
  EXPECT_THAT(Find(TABLE_TO_UPPER, "**", "**", 0x0100), ElementsAre(2));
  // The signature is also accepted with its two letters swapped.
  std::memcpy(Bytes(2), "3T", 2);
  EXPECT_THAT(Find(TABLE_TO_UPPER, "US", "en"), ElementsAre(2));
  // Entry 38 is a collation table and not what is searched for, yet its bad signature fails the
  // whole search.
  std::memcpy(Bytes(38), "T4", 2);
  Find(TABLE_TO_UPPER, "US", "en");
  EXPECT_EQ(status, TXS_ERR_BAD_SIGNATURE);
}

TEST_F(Directory, AnswersQueriesAboutHeaders) {
  // Each answer goes where its own pointer says, and nowhere beside it.
  const char* names[2] = {};
  const char* reverse_name = nullptr;
  EXPECT_EQ(TXS_GET_TABLE_XLATE_NAMES(Entry(9), &names[0], &reverse_name), TXS_OK);
  EXPECT_STREQ(names[0], "Translate to LMBCS");
  EXPECT_STREQ(reverse_name, "Translate to IBM CP 852");
  EXPECT_EQ(names[1], nullptr);
  // The second element is a guard: 7 must survive each call, or an answer has been written past
  // its own variable.
  CharsetId charsets[2] = {0, 7};
  CharsetId second_charset = 0;
  EXPECT_EQ(TXS_GET_TABLE_XLATE_CHARSETS(Entry(36), &charsets[0], &second_charset), TXS_OK);
  EXPECT_THAT(charsets, ElementsAre(CHARSET_KS, 7));
  EXPECT_EQ(second_charset, CHARSET_LMBCS);
  // Table 17 is for collation and has no charsets to name. Both answers are set to 0xFFFF, so none
  // is left over from the call before.
  EXPECT_EQ(TXS_GET_TABLE_XLATE_CHARSETS(Entry(17), &charsets[0], &second_charset),
            TXS_ERR_TABLE_MISSING);
  EXPECT_THAT(charsets, ElementsAre(0xFFFF, 7));
  EXPECT_EQ(second_charset, 0xFFFF);
  EXPECT_EQ(TXS_GET_TABLE_XLATE_CHARSETS(Entry(36), &charsets[0], nullptr), TXS_ERR_BAD_ARGUMENT);
  EXPECT_EQ(TXS_GET_TABLE_XLATE_NAMES(Entry(9), nullptr, &reverse_name), TXS_ERR_BAD_ARGUMENT);
  // A null pointer is refused before anything is written.
  EXPECT_THAT(charsets, ElementsAre(0xFFFF, 7));
  TXS_GET_TABLE_COUNTRIES(Entry(35), &names[0]);
  TXS_GET_TABLE_LANGUAGES(Entry(35), &names[1]);
  EXPECT_EQ(names[0] + "/"s + names[1], "TA/ch");
  Bytes(35)[0] = 0;
  EXPECT_EQ(TXS_GET_TABLE_NAME(Entry(35), names), TXS_ERR_BAD_SIGNATURE);
}

TEST_F(Directory, LoadingATableLeavesOtherRecordsWorking) {
  EXPECT_EQ(CLSLOADTABLE(Entry(3), TABLE_TO_UPPER, TXS_PREDEFINED_HANDLE(0), 0), TXS_OK);
  // Both records use table 2 for upper case at first. Loading table 3 into one must not change the
  // other.
  EXPECT_EQ(IdOf(BoundTable(*CLSGETPINFO(CLS_INFO_ANSI), TABLE_TO_UPPER)), 2);
  // A name must be "#" and a number from 1 to 38 with nothing after it. The last one is too long
  // for any integer type and must not wrap round to a number that exists.
  for (const char* name : {"#39", "#00", "#", "#1x", "02", "#99999999999999999999999"}) {
    std::strcpy(Bytes(2) + 322, name);
    EXPECT_EQ(CLSLOADTABLE(Entry(2), TABLE_TO_UPPER, TXS_PREDEFINED_HANDLE(0), 0),
              TXS_TABLE_NOT_FOUND)
        << name;
  }
  // The failed loads have left table 3 in place.
  EXPECT_EQ(IdOf(BoundTable(*CLSGETPINFO(CLS_INFO_LMBCS), TABLE_TO_UPPER)), 3);
  // There are 18 classes, so 19 is the first number past the end.
  EXPECT_EQ(CLSLOADTABLE(Entry(3), 19, &lmbcs, 0), TXS_ERR_BAD_ARGUMENT);
}

TEST_F(Langsvc, ResetsTheScratchRecordsEachTimeTheyAreAskedFor) {
  CharsetId charset = 0;
  OptimizationGroup group = 0xFF;
  TXS_SET_INFO_CHARSET(CLSGETPINFO(CLS_INFO_ANSI_SCRATCH), CHARSET_KS, 0x1211);
  // Reading through the handle does not reset the record, so the change is still there: of 0x1211
  // only the low byte 0x11 is kept as the group. Asking CLSGETPINFO for the record again resets
  // it.
  TXS_GET_INFO_CHARSET(TXS_PREDEFINED_HANDLE(CLS_INFO_ANSI_SCRATCH), &charset, &group);
  EXPECT_EQ(std::pair(+charset, +group), std::pair(0x18, 0x11));
  TXS_GET_INFO_CHARSET(CLSGETPINFO(CLS_INFO_ANSI_SCRATCH), &charset, &group);
  EXPECT_EQ(std::pair(+charset, +group), std::pair(0x52, 0));
  EXPECT_EQ(CLSGETPINFO(5), nullptr);

  uint16_t size = 0;
  EXPECT_EQ(TXS_GET_INFO_SIZE(&size), TXS_OK);
  EXPECT_EQ(size, 21 * sizeof(void*));
}

TEST(LangsvcLifetime, PredefinedHandlesLastUntilTheLastUserExits) {
  const auto ask = [](int number) { return TXS_ISALPHA("a", TXS_PREDEFINED_HANDLE(number)); };
  // An exit without a start must not push the count of users below zero, or the single CLSINIT
  // that follows would not be enough.
  CLSEXIT();
  EXPECT_EQ(ask(0), TXS_ERR_BAD_ARGUMENT);
  ASSERT_EQ(CLSINIT(), TXS_OK);
  int data = 0;
  TXS_SET_INFO_USER_DATA(TXS_PREDEFINED_HANDLE(0), &data);
  // A second user must not set the records up anew: the data stored before has to survive both
  // this start and the exit after it.
  ASSERT_EQ(CLSINIT(), TXS_OK);
  CLSEXIT();
  void* kept = nullptr;
  EXPECT_EQ(TXS_GET_INFO_USER_DATA(TXS_PREDEFINED_HANDLE(0), &kept), TXS_OK);
  EXPECT_EQ(kept, &data);
  EXPECT_EQ(ask(-1), TXS_ERR_BAD_ARGUMENT);
  EXPECT_EQ(ask(5), TXS_ERR_BAD_ARGUMENT);
  // The last user leaves, so handles are refused again and no record is returned.
  CLSEXIT();
  EXPECT_EQ(ask(0), TXS_ERR_BAD_ARGUMENT);
  EXPECT_EQ(CLSGETPINFO(0), nullptr);
}

TEST_F(Langsvc, KnowsCharsetsByName) {
  struct Case {
    std::string name;
    CharsetId charset;
    OptimizationGroup group;
    std::string name_back;
  };
  constexpr OptimizationGroup kUntouched = 0x77;
  // Each case is copied because TXS_CHARSET_ID takes its name as a writable buffer in both
  // directions. A name without a group leaves the group at kUntouched. "LMBCS10" gives group 1 and
  // comes back in full as "LMBCS10G01", while "LMBCS11" has a value but no name to go back to.
  for (Case c : {Case{"LICS", 0x0000, kUntouched, "LICS"},
                 {"IBMCP850", 0x0009, kUntouched, "IBMCP850"},
                 {"IBMCP277", 0x004C, kUntouched, "IBMCP277"},
                 {"MACSCRIPT32", 0x0080, kUntouched, "MACSCRIPT32"},
                 {"DECNRCNORWEGIANDANISH", 0x0A07, kUntouched, "DECNRCNORWEGIANDANISH"},
                 {"LMBCS10G10", 0x0100, 0x10, "LMBCS10G10"},
                 {"LMBCS10", 0x0100, 1, "LMBCS10G01"},
                 {"LMBCS11", 0x0101, 1, ""},
                 {"ibmcp850", 0xFFFF, kUntouched, ""},
                 {"IBMCP85", 0xFFFF, kUntouched, ""}}) {
    CharsetId charset = 1;
    OptimizationGroup group = kUntouched;
    EXPECT_EQ(TXS_CHARSET_ID(c.name.data(), &charset, &group, CHARSET_NAME_TO_VALUE, &lmbcs),
              c.charset == 0xFFFF ? TXS_ERR_UNKNOWN_NAME : TXS_OK);
    EXPECT_EQ(std::pair(charset, group), std::pair(c.charset, c.group)) << c.name;
    char name[TXS_CHARSET_NAME_SIZE] = "?";
    // Goes back from the values that the first call left behind. If they have no name, the "?"
    // must be replaced by an empty string.
    EXPECT_EQ(TXS_CHARSET_ID(name, &charset, &group, CHARSET_VALUE_TO_NAME, &lmbcs),
              c.name_back.empty() ? TXS_ERR_UNKNOWN_NAME : TXS_OK);
    EXPECT_EQ(name, c.name_back);
    // The names come from a table of the record, so one without tables can name nothing.
    EXPECT_EQ(TXS_CHARSET_ID(name, &charset, &group, CHARSET_VALUE_TO_NAME, &tableless),
              TXS_ERR_TABLE_MISSING);
  }
}

}  // namespace
}  // namespace qx::langsvc
