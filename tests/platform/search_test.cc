/*
 * Checks the DOS-style file search on drive D, which holds the files that a test writes through
 * scratch_. FindFirst fills a SearchState from which FindNext goes on, and both report the end of
 * a search as kNoMoreFiles. FindAll drives that pair to its end and joins the names, so that a
 * table of patterns can be compared with plain strings. ListDirectory is checked apart, since it
 * gives real spellings instead of short names.
 */
#include "platform/search.h"

#include <string>
#include <vector>

#include "tests/platform/fixture.h"

namespace qx::platform {
namespace {

using ::testing::ElementsAre;

class Search : public OnDriveD {
 protected:
  // The names found, separated by blanks.
  static std::string FindAll(std::string_view pattern, uint8_t mask = 0) {
    std::string names;
    SearchState state;
    Result<DirectoryEntry> entry = FindFirst(pattern, mask, state);
    for (; entry.ok(); entry = FindNext(state)) names += (names.empty() ? "" : " ") + entry->name;
    // The loop stops at any error, so this tells the end of the list from a failure. Asking again
    // after the end must give the same answer.
    EXPECT_EQ(entry.error(), DosError::kNoMoreFiles);
    EXPECT_EQ(FindNext(state).error(), DosError::kNoMoreFiles);
    return names;
  }
};

TEST_F(Search, MatchesDosWildcardsAgainstShortNames) {
  for (const char* name : {"cust.db", "Cust.px", "CUST2.DB", "a", "é.db", "Sub/x", "ninechars.db",
                           "a.long", "a.b.c", "a b.db", ".db", "表.db"}) {
    scratch_.Write(name, "");
  }
  // Pattern, mask and expected names. A ? may also match nothing, so cust? finds CUST and CUST2;
  // what follows a * within the stem is ignored; the directory bit adds directories to the files.
  // Names that do not fit eight plus three characters, such as a.long, are not listed.
  const std::tuple<const char*, uint8_t, const char*> cases[] = {
      {"D:\\*.*", 0, "A CUST.DB CUST.PX CUST2.DB \x90.DB"},
      {"d:*.db", 0, "CUST.DB CUST2.DB \x90.DB"},
      {"D:\\cust?.d?", 0, "CUST.DB CUST2.DB"},
      {"D:\\C*ignored.P*", 0, "CUST.PX"},
      {"D:\\\x82*.*", 0, "\x90.DB"},
      {"D:\\*", kAttributeDirectory | kAttributeHidden, "A SUB"},
      {"D:\\cust.PX", 0, "CUST.PX"},
      {"D:\\SUB", 0, ""},
      {"D:\\SUB", kAttributeDirectory, "SUB"},
      {"D:/sub/*.*", kAttributeDirectory, "X"},
      {"D:\\ninechars.db", 0, ""},
      {"D:\\*.*", kAttributeVolume, ""},
  };
  for (const auto& [pattern, mask, names] : cases) {
    EXPECT_EQ(FindAll(pattern, mask), names) << pattern;
  }
}

TEST_F(Search, TellsAMissingDirectoryFromNoMatch) {
  SearchState state;
  EXPECT_EQ(FindFirst("D:\\*.DB", 0, state).error(), DosError::kNoMoreFiles);
  EXPECT_EQ(FindFirst("D:\\X.DB", 0, state).error(), DosError::kNoMoreFiles);
  EXPECT_EQ(FindFirst("D:\\NONE\\*.*", 0, state).error(), DosError::kPathNotFound);
  EXPECT_EQ(FindFirst("Q:\\*.*", 0, state).error(), DosError::kPathNotFound);
  // A state that FindFirst did not fill must end the search like a finished one.
  state.fill(std::byte{0xEE});
  EXPECT_EQ(FindNext(state).error(), DosError::kNoMoreFiles);
}

TEST_F(Search, DescribesOnceTheFileThatItsNameOpens) {
  // Both files have the short name CUST.DB. Their sizes, 5 and 3, show which of them the entry
  // describes.
  scratch_.Write("Cust.db", "mixed");
  scratch_.Write("cust.db", "low");
  SearchState state;
  const DirectoryEntry entry = *FindFirst("D:\\*.*", 0, state);
  EXPECT_EQ(entry.info.size, ReadWholeFile("D:\\" + entry.name)->size());
  EXPECT_EQ(entry.info.attributes, kAttributeArchive);
  EXPECT_EQ(FindNext(state).error(), DosError::kNoMoreFiles);
}

TEST_F(Search, GoesOnFromACopyOfItsStateWhateverHappensMeanwhile) {
  for (const char* name : {"A", "B", "C", "LONGNAME.EXT", "Z"}) scratch_.Write(name, "");
  SearchState state;
  EXPECT_EQ(FindFirst("D:\\*.*", 0, state)->name, "A");
  EXPECT_TRUE(DeleteFile("D:\\A").ok() && DeleteFile("D:\\B").ok());
  EXPECT_EQ(FindNext(state)->name, "C");

  SearchState copy = state;
  // Forty other searches run in between, so the copy itself must carry what FindNext needs to go
  // on.
  for (int i = 0; i < 40; ++i) FindAll("D:\\" + std::to_string(i) + "*.*");
  EXPECT_EQ(FindNext(copy)->name, "LONGNAME.EXT");
  EXPECT_EQ(FindNext(copy)->name, "Z");
}

TEST_F(Search, ListsRealSpellingsOfAnyLength) {
  for (const char* name : {"Zeta Budget 1994.wk3", "alpha/x", "Beta", ".hidden", "表", "a?"}) {
    scratch_.Write(name, "");
  }
  const std::vector<DirectoryEntry> entries = *ListDirectory("D:\\");
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : entries) names.push_back(entry.name);
  // The order ignores case, or Beta would come before alpha. This is an ASSERT because the lines
  // below index the entries.
  ASSERT_THAT(names, ElementsAre(".hidden", "alpha", "Beta", "Zeta Budget 1994.wk3"));
  EXPECT_TRUE(entries[0].info.is_hidden());
  EXPECT_TRUE(entries[1].info.is_directory());
}

}  // namespace
}  // namespace qx::platform
