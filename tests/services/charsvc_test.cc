/*
 * Checks the character service through its LMBCS client: counted bindings, the list of code pages,
 * shared translators and drivers from other modules. A scratch host supplies modules, counts loads
 * and memory blocks, and can refuse an unload or fail a chosen allocation. Tests set up
 * CHARSVC.INI with Configure, then read the list with Browse or make a BoundTranslator and look at
 * its status. Both release what they bound, so the host can be inspected afterwards.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "platform/module.h"
#include "quarrix/char_translators.h"
#include "tests/common/settings.h"
#include "tests/services/bound_translator.h"
#include "tests/services/scratch_host.h"

namespace qx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

// A code-page driver that converts nothing, and counts a text as its translator's mode.
uint32_t ModeDriver(TranslatorRecord* record) {
  // Returns 0 without touching the counts, which the client reports as CHS_NOT_CONVERTED.
  record->ToNative = [](void*, const char*, char*, uint16_t, uint16_t*, uint16_t*) -> int16_t {
    return 0;
  };
  record->ToLmbcs = [](void*, const char*, uint16_t, char*, uint16_t, uint16_t*) -> int16_t {
    return 0;
  };
  // The data pointer is the record itself, so a count reveals the mode that the translator was set
  // up with.
  record->Count = [](void* data, const char*, uint16_t) {
    return static_cast<TranslatorRecord*>(data)->mode;
  };
  return 1;
}

// The host's path lies in an empty directory, so the shipped CHARSVC.INI is found beside CHARSVC
// unless a test writes its own.
class CharService : public ScratchHostTest {
 protected:
  CharService() { host.ProvideModule("MODEDRV", ModeDriver); }

  void Configure(std::string_view contents) { directory.Write("CHARSVC.INI", contents); }

  // Each code page with its description; "none" if there is no list.
  std::vector<std::string> Browse() {
    std::vector<std::string> entries;
    CharContext* context = nullptr;
    BrowseRecord* browse = nullptr;
    // The results of binding and making the context go unchecked. When an allocation is made to
    // fail there, the browse cannot be constructed either and the answer is "none".
    LmbBindCharService(host.services());
    LmbContextConstruct(&host.services(), &context);
    if (LmbBrowseConstruct(context, &browse) == CHS_OK) {
      uint16_t code_page = 0;
      const char* text = nullptr;
      uint16_t length = 0;
      CharStatus status = CHS_OK;
      while ((status = LmbBrowseCodePage(browse, &code_page, &text, &length)) == CHS_OK) {
        entries.push_back(std::to_string(code_page) + ":" + (text != nullptr ? text : "-"));
        EXPECT_EQ(length, text != nullptr ? std::string_view(text).size() : 0);
      }
      // Any other end of the list becomes an entry of its own, so that comparing the entries fails
      // visibly.
      if (status != CHS_END_OF_LIST) entries.push_back("status " + std::to_string(status));
      EXPECT_EQ(LmbBrowseDestroy(&browse), CHS_OK);
    } else {
      entries.emplace_back("none");
    }
    LmbContextDestroy(&context);
    LmbReleaseCharService(host.services());
    return entries;
  }
};

TEST_F(CharService, BindingsAreCountedForEachHost) {
  host::Host other;
  // A copy of the services counts as the same host: a binding made through it is released through
  // the original.
  const HostServices same_loader = host.services();
  TranslatorHandle* translator = nullptr;
  EXPECT_EQ(LmbReleaseCharService(host.services()), RC_COMMUNICATION);

  EXPECT_EQ(LmbBindCharService(host.services()), RC_OK);
  EXPECT_EQ(LmbBindCharService(same_loader), RC_OK);
  EXPECT_EQ(LmbBindCharService(other.services()), RC_OK);
  // The second bind only raised the count, so the module was loaded once.
  EXPECT_EQ(host.load_count(), 1);
  EXPECT_EQ(LmbReleaseCharService(host.services()), RC_OK);
  // The last release has to unload the module. When the host refuses that, the binding stays
  // counted, and the release can be repeated with success.
  refuse_unloads = true;
  EXPECT_EQ(LmbReleaseCharService(host.services()), RC_COMMUNICATION);
  refuse_unloads = false;
  EXPECT_EQ(LmbReleaseCharService(host.services()), RC_OK);

  // This host has let go, but the other is still bound, so the call gets through and objects to
  // the null handle. After the last release it reports that nothing is bound.
  EXPECT_EQ(LmbDestroy(&translator), CHS_BAD_HANDLE);
  EXPECT_EQ(LmbReleaseCharService(other.services()), RC_OK);
  EXPECT_EQ(LmbDestroy(&translator), CHS_NOT_BOUND);
  EXPECT_EQ(other.Problems(), "");

  host.WithholdModule("CHARSVC");
  EXPECT_EQ(LmbBindCharService(host.services()), RC_SERVICE_MISSING);
}

TEST_F(CharService, EveryShippedCodePageIsListedAndHasATranslator) {
  const ScopedCurrentDirectory current(directory.dos());
  const std::vector<std::string> entries = Browse();
  EXPECT_THAT(entries,
              ElementsAre(StartsWith("437:United"), StartsWith("850:"), StartsWith("1252:"),
                          StartsWith("852:"), StartsWith("860:"), StartsWith("863:"),
                          StartsWith("865:"), StartsWith("851:"), StartsWith("932:")));
  for (const std::string& entry : entries) {
    // stoi stops at the colon, so "437:United..." gives 437. Group 6 is not the default, so
    // reading it back shows that it was passed on.
    const BoundTranslator translator(host.services(), static_cast<uint16_t>(std::stoi(entry)), 6);
    uint16_t value = 0;
    EXPECT_EQ(LmbGetCodePage(translator.get(), &value), CHS_OK);
    EXPECT_EQ(value, std::stoi(entry));
    EXPECT_EQ(LmbGetGroup(translator.get(), &value), CHS_OK);
    EXPECT_EQ(value, 6);
  }
  EXPECT_EQ(BoundTranslator(host.services(), 1004).status(), CHS_UNAVAILABLE);
  // Neither browsing nor building translators may change the current directory, and the
  // translators' module must be unloaded with the last of them.
  EXPECT_EQ(*platform::CurrentDirectory(), directory.dos());
  EXPECT_FALSE(platform::LoadedModuleFileName("LMBCLS").ok());
}

TEST_F(CharService, BrowsingStopsAtTheFirstLineThatIsNoCodePage) {
  // Each of these ends the list: another key, a lower-case key, numbers outside 1 to 65535, a
  // blank before the number, and a line without a value. LMB2 after it is therefore not listed.
  for (const std::string stop : {"FOO=1", "lmb1=A", "LMB0=A", "LMB65536=A", "LMB 1=A", "LMB1"}) {
    // Blanks around the equals sign and before the description are dropped, and an empty
    // description counts as none, hence "1:-".
    Configure("[CHARSVC]\nLMB850 = A, Latin 1\nLMB437=B\nLMB1=C,\n" + stop + "\nLMB2=D\n");
    EXPECT_THAT(Browse(), ElementsAre("850:Latin 1", "437:-", "1:-")) << stop;
  }
  Configure("LMBCLS=LMBCLS\n");
  EXPECT_THAT(Browse(), ElementsAre("none"));
}

TEST_F(CharService, AHostSharesTranslatorsAndOneLoadOfTheirModule) {
  host::Host other;
  BoundTranslator first(host.services(), 850);
  const size_t blocks = host.block_count();
  const BoundTranslator same(host.services(), 850);
  // A second translator for the same code page adds one block, since the rest is shared with the
  // first.
  EXPECT_EQ(host.block_count(), blocks + 1);
  const BoundTranslator different(host.services(), 437);
  // One load is CHARSVC, the other the module that serves both code pages. A second host shares
  // neither and makes two loads of its own.
  EXPECT_EQ(host.load_count(), 2);
  const BoundTranslator foreign(other.services(), 850);
  EXPECT_EQ(other.load_count(), 2);

  EXPECT_EQ(first.Destroy(), CHS_OK);
  uint16_t count = 0;
  // Destroying one handle makes that one useless, while the other still works on the shared
  // translator.
  EXPECT_EQ(LmbCountChars(first.get(), "ab", 2, &count), CHS_UNAVAILABLE);
  EXPECT_EQ(LmbCountChars(same.get(), "ab", 2, &count), CHS_OK);
  EXPECT_EQ(count, 2);
}

TEST_F(CharService, CodePageDriversServeWhatLmbclsDoesNotKnow) {
  Configure("LMBCLS=LMBCLS,ours\n[CHARSVC]\nLMB1004=MODEDRV," + std::string(100, 'x') + "\n");
  // Flags and the mode the driver should see: 0 gives 0 and 2 gives 2, but 3 gives 1. The count
  // starts at 9, which is no expected mode, so a value left untouched would show.
  for (const auto& [flags, mode] : {std::pair<uint16_t, uint16_t>{0, 0}, {2, 2}, {3, 1}}) {
    const BoundTranslator translator(host.services(), 1004, 1, 0, flags);
    uint16_t count = 9;
    EXPECT_EQ(LmbTransLmbcsToNative(translator.get(), "", 0, nullptr, &count, nullptr),
              CHS_NOT_CONVERTED);
    EXPECT_EQ(LmbCountChars(translator.get(), "", 0, &count), CHS_OK);
    EXPECT_EQ(count, mode);
  }
  BoundTranslator translator(host.services(), 1004);
  refuse_unloads = true;
  // The driver's module cannot be unloaded here, and destroying its last translator reports that.
  EXPECT_EQ(translator.Destroy(), CHS_BAD_HANDLE);
  UnloadRefusedModule();
}

TEST_F(CharService, BrokenModulesFailTheLookup) {
  // The plus sign turns the lambda into a plain function pointer. This module has no table of
  // operations, the next claims success without setting a function, and the third fills in the
  // record but returns 1 - 1 = 0.
  host.ProvideModule(
      "NOOPS", +[]() -> const TranslatorOps* { return nullptr; });
  host.ProvideModule(
      "LAZY", +[](TranslatorRecord*) -> uint32_t { return 1; });
  host.ProvideModule(
      "REFUSER", +[](TranslatorRecord* record) { return ModeDriver(record) - 1; });
  // A missing LMBCLS module fails the lookup even where a good driver is listed for 850. In the
  // last two cases 850 has no driver, as the entry is for 437 or stands outside the [CHARSVC]
  // section.
  for (const char* contents :
       {"LMBCLS=NOOPS", "LMBCLS=MISSING\n[CHARSVC]\nLMB850=MODEDRV", "[CHARSVC]\nLMB850=LAZY",
        "[CHARSVC]\nLMB850=REFUSER", "[CHARSVC]\nLMB850=MISSING", "[CHARSVC]\nLMB437=MODEDRV",
        "LMB850=MODEDRV"}) {
    Configure(contents);
    EXPECT_EQ(BoundTranslator(host.services(), 850).status(), CHS_UNAVAILABLE) << contents;
  }
}

TEST_F(CharService, ABrowseListsACodePageWithoutTheDescriptionThatItHasNoRoomFor) {
  Configure("[CHARSVC]\nLMB850=MODEDRV,Latin 1\nLMB437=MODEDRV\nLMB1252=MODEDRV,ANSI\n");
  const std::vector<std::string> whole = {"850:Latin 1", "437:-", "1252:ANSI"};
  bool lost_a_description = false;
  // Fails the first allocation, then the second, and so on, until a run needs fewer than nth and
  // is complete.
  for (size_t nth = 1;; ++nth) {
    host.FailAllocation(nth);
    const std::vector<std::string> entries = Browse();
    if (!host.allocation_failed()) {
      EXPECT_EQ(entries, whole);
      break;
    }
    if (entries == std::vector<std::string>{"none"}) continue;
    ASSERT_EQ(entries.size(), whole.size()) << nth;
    for (size_t i = 0; i < whole.size(); ++i) {
      // The entry as it looks without its description: "850:Latin 1" becomes "850:-". The code
      // page itself must not be lost.
      const std::string bare = whole[i].substr(0, whole[i].find(':')) + ":-";
      EXPECT_THAT(entries[i], testing::AnyOf(whole[i], bare)) << nth;
      lost_a_description |= entries[i] != whole[i];
    }
  }
  // Makes sure that some failure did hit a description; otherwise the loop could pass without the
  // case arising.
  EXPECT_TRUE(lost_a_description);
}

TEST_F(CharService, AnyAllocationMayFail) {
  for (size_t nth = 1;; ++nth) {
    host.FailAllocation(nth);
    const CharStatus status = BoundTranslator(host.services(), 850).status();
    // The translator fails exactly when an allocation did. The temporary is destroyed by now, so
    // its cleanup after a failure is covered as well.
    EXPECT_EQ(status != CHS_OK, host.allocation_failed()) << nth;
    Browse();
    ASSERT_EQ(host.Problems(), "") << nth;
    // Asked again after Browse, because a higher nth falls into the browsing. The loop ends when
    // both ran without a failure.
    if (!host.allocation_failed()) break;
  }
}

}  // namespace
}  // namespace qx::test
