/*
 * Checks the reader of INI files, an object opened under a base name that finds setup.ini beside
 * the host. Calls steer it by flags, and most tests depend on the order of calls, because a search
 * goes on from the section or entry that an earlier call reached. The fixture's Read folds result,
 * length and text into one string, so expectations are plain text: "(-20)" means nothing was found
 * and "(-21)" that the value was cut.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "tests/common/faults.h"
#include "tests/services/scratch_host.h"

namespace qx::test {
namespace {

// Moves to no other entry but copies the current one again from its start, which lets a caller
// whose buffer was too small repeat the call with a larger one.
constexpr uint16_t kAgain = INI_VALUE | INI_RESTART;

class IniReader : public SystemServicesTest {
 protected:
  ~IniReader() override {
    // The object has to be closed here, before the base destructor checks that the host is left
    // without blocks.
    EXPECT_EQ(services.Get<SvcIniCloseFn>(SVC_INI_CLOSE)(ini_, &host.services()), 1);
  }

  // The text or the count that was read, after the result in brackets unless that is 0.
  std::string Read(const char* name, uint16_t flags, uint16_t size = 40) {
    // The vector starts out zeroed, so the text is an empty string even if a failing call writes
    // nothing.
    std::vector<char> buffer(size);
    uint16_t length = 0;
    const int16_t result =
        services.Get<SvcIniReadFn>(SVC_INI_READ)(ini_, name, flags, buffer.data(), size, &length);
    const std::string text = buffer.data();
    if ((flags & INI_VALUE) == 0 && result == 0) return std::to_string(length);
    // The reported length must match the terminated text for failures too; a value cut to "abc"
    // reports 3.
    EXPECT_EQ(length, text.size());
    return (result != 0 ? "(" + std::to_string(result) + ")" : "") + text;
  }

  void Write(std::string_view contents) { directory.Write("setup.Ini", contents); }

  bool IsFileOpen() const {
    using namespace platform;
    // Opening with deny-all fails while another handle holds the file. A missing file would fail
    // as well and look open, so write it first.
    return !File::Open(directory.dos("SETUP.INI"), Access::kRead, Share::kDenyAll).ok();
  }

 private:
  // This runs before a test has written setup.Ini, so opening the object must succeed without the
  // file; the first read then reports 2, file not found.
  IniObject* ini_ = services.Get<SvcIniOpenFn>(SVC_INI_OPEN)("SETUP", &host.services());
};

TEST_F(IniReader, FindsValuesOfKeys) {
  EXPECT_EQ(Read("key", INI_FIRST_VALUE), "(2)");
  // Names match in case and in full: Key, keys, ke and "key x" are passed over, as are a commented
  // line and one without an equals sign. The value ends at the first semicolon and loses the
  // blanks around it, but later equals signs and brackets belong to it. A CR inside a name is
  // ignored. The next section's heading ends the search with -20, even if the key follows there.
  const std::pair<std::string, std::string_view> cases[] = {
      {"Key=1\r\nkey=2\r\n", "2"},
      {"  key   =   some value   ; note\n", "some value"},
      {"  key   =   some value   ; note", "some value"},
      {"key = a ; b ; c\n", "a"},
      {"keys=1\nke=2\n;key=3\nkey\nkey x=4\n\tkey=a=[b]", "a=[b]"},
      {"key=\nnext=1", ""},
      {std::string(5000, '\n') + "k\rey=far", "far"},
      {"other=1\n [Next]\nkey=2\n", "(-20)"},
      {"", "(-20)"},
  };
  for (const auto& [contents, value] : cases) {
    Write(contents);
    EXPECT_EQ(Read("key", INI_FIRST_VALUE), value) << contents;
  }
}

TEST_F(IniReader, CutsLongValuesAndCanCopyThemAgain) {
  Write("key=abcd  \nnext=1\n");
  // Trailing blanks take no room, so "abcd" and its terminator just fit into 5 bytes; with 4,
  // "abc" is left.
  EXPECT_EQ(Read("key", INI_FIRST_VALUE, 5), "abcd");
  EXPECT_EQ(Read("key", INI_FIRST_VALUE, 4), "(-21)abc");
  EXPECT_EQ(Read(nullptr, kAgain), "abcd");
  // One byte holds the terminator alone. The entry counts as reached all the same, so the repeat
  // delivers it whole, with its name because none was asked for.
  EXPECT_EQ(Read(nullptr, INI_NEXT_VALUE, 1), "(-21)");
  EXPECT_EQ(Read(nullptr, kAgain), "next=1");
}

TEST_F(IniReader, FindsSectionsByTheirExactName) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"key=0\n[Other]\nkey=1\n[Sect] ; note\nkey=2", "2"},
      {" [Sect ]\r\nkey=3", "3"},
      {"key=0\n[Sect]", "(-20)"},
  };
  for (const auto& [contents, value] : cases) {
    Write(contents);
    // Finding the section comes first because it sets where the key lookup begins; key=0 and key=1
    // lie before that point and must not be found.
    EXPECT_EQ(Read("Sect", INI_FIND_SECTION), "") << contents;
    EXPECT_EQ(Read("key", INI_FIRST_VALUE), value) << contents;
  }
  // A blank is accepted before the closing bracket, as in the second case above, but not after the
  // opening one. Other case, a longer name, a missing bracket and a comment do not match either.
  Write("[ Sect ]\n[sect]\n[Section]\nSect]\n[Sect\n[Sect=1\n;[Sect]\n");
  EXPECT_EQ(Read("Sect", INI_FIND_SECTION), "(-20)");
}

TEST_F(IniReader, CountsAndEnumeratesWithinASection) {
  Write("[A]\ncs=1\n; note\n\n  cs = 2 ; two\ncs2=x\ncs=3\n[B]\ncs=4\n");
  // Without a name, the next section matches and its name is the text.
  EXPECT_EQ(Read(nullptr, INI_FIND_SECTION), "A");
  // With no key given, entries come whole: the comment is cut off and the blanks around the equals
  // sign stay. The next heading ends the list, and asking again does not step over it.
  for (const char* line : {"cs=1", "cs = 2", "cs2=x", "cs=3", "(-20)", "(-20)"}) {
    EXPECT_EQ(Read(nullptr, INI_NEXT_VALUE), line);
  }
  // The count covers the whole section although the listing has just reached its end: cs2 is
  // another key, and the cs in B lies outside.
  EXPECT_EQ(Read("cs", INI_COUNT_KEYS), "3");
  EXPECT_EQ(Read("cs", INI_FIRST_VALUE), "1");
  for (const char* value : {"2", "3", "(-20)"}) EXPECT_EQ(Read("cs", INI_NEXT_VALUE), value);
  // Adding INI_SECTION lets the step cross into the next section.
  EXPECT_EQ(Read(nullptr, INI_NEXT_VALUE | INI_SECTION), "B");
  EXPECT_EQ(Read("cs", INI_FIRST_VALUE), "4");
}

TEST_F(IniReader, KeepsTheFileOpenOnlyWhenAsked) {
  Write("key=1\n");
  // The steps build on each other. INI_OPEN alone holds the file until the next call; together
  // with INI_SET_STATE it holds it across calls, until INI_SET_STATE without INI_OPEN lets it go.
  const std::pair<uint16_t, bool> steps[] = {
      {INI_FIRST_VALUE, false},         {INI_OPEN, true},        {INI_FIRST_VALUE, false},
      {INI_OPEN | INI_SET_STATE, true}, {INI_FIRST_VALUE, true}, {INI_SET_STATE, false},
  };
  for (const auto& [flags, is_open] : steps) {
    Read("key", flags);
    EXPECT_EQ(IsFileOpen(), is_open) << flags;
  }
}

TEST_F(SystemServicesTest, TheIniRoutinesRefuseANull) {
  const auto open = services.Get<SvcIniOpenFn>(SVC_INI_OPEN);
  EXPECT_EQ(open("SETUP", nullptr), nullptr);
  EXPECT_EQ(open(nullptr, &host.services()), nullptr);
  char buffer[8] = "x";
  uint16_t length = 7;
  EXPECT_EQ(services.Get<SvcIniReadFn>(SVC_INI_READ)(nullptr, "key", INI_FIRST_VALUE, buffer,
                                                     sizeof buffer, &length),
            6);
  // A refused read must leave the caller's length as it was.
  EXPECT_EQ(length, 7);
  IniObject* ini = open("SETUP", &host.services());
  ASSERT_NE(ini, nullptr);
  const auto close = services.Get<SvcIniCloseFn>(SVC_INI_CLOSE);
  EXPECT_EQ(close(nullptr, &host.services()), 0);
  // A close without the host's table frees nothing, so the object is still there for the proper
  // close that follows.
  EXPECT_EQ(close(ini, nullptr), 0);
  EXPECT_EQ(close(ini, &host.services()), 1);
}

TEST_F(IniReader, AReadErrorIsNotTheEndOfTheFile) {
  Write("key=1\n");
  DiskFaults faults;
  faults.FailNth(platform::FileOperation::kRead, 1);
  // 30 is the DOS read fault. Taking the failed read for the end of the file would give -20
  // instead.
  EXPECT_EQ(Read("key", INI_FIRST_VALUE), "(30)");
}

}  // namespace
}  // namespace qx::test
