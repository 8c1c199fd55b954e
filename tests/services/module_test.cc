/*
 * Tests how the driver loads further modules through the host's table, where a module is a plain
 * function that the host provides under a name. It covers the names passed on, modules needed for
 * a single call, and charset records that are shared and counted. The base fixture finally checks
 * that the host has no module or block left, so each successful Load needs its Release.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "tests/services/scratch_host.h"

namespace qx::test {
namespace {

using ServiceModules = SystemServicesTest;

TEST_F(ServiceModules, NamesAreAdjustedForTheHostsLoader) {
  // Static, because a lambda that has to become a plain function pointer cannot capture a local.
  static std::string passed;
  // Replacing the loader in a copy leaves the host's own table as it is.
  HostServices recorder = host.services();
  recorder.LoadDriver = [](const char* name, ModuleRef*, uintptr_t*) -> int16_t {
    passed = name;
    return 7;
  };
  services.HandOver(recorder);
  auto* load = services.Get<SvcLoadModuleFn>(SVC_LOAD_MODULE);

  // A bare name loses .DRV, whereas a name with a directory and no extension gains .DLL. The dot
  // in D.X belongs to the directory and is no extension. A drive alone also makes it a path, so
  // C:MOD.DRV stays as it is.
  const std::pair<const char*, const char*> cases[] = {{"MOD.DRV", "MOD"},
                                                       {"MOD", "MOD"},
                                                       {R"(C:\D.X\MOD)", R"(C:\D.X\MOD.DLL)"},
                                                       {"C:MOD.DRV", "C:MOD.DRV"}};
  for (const auto& [name, adjusted] : cases) {
    EXPECT_EQ(load(name, nullptr, nullptr), 7);
    EXPECT_EQ(passed, adjusted);
  }
  // With the drive, 261 characters still reach the loader, which answers 7. One more is refused
  // with 1 before it.
  EXPECT_EQ(load(("C:" + std::string(259, 'M')).c_str(), nullptr, nullptr), 7);
  EXPECT_EQ(load(("C:" + std::string(260, 'M')).c_str(), nullptr, nullptr), 1);
}

int16_t JoinDigits(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
  // Each argument becomes one decimal digit, so swapped arguments would show: 1, 2, 3, 4 must give
  // 1234.
  return static_cast<int16_t>(a * 1000 + b * 100 + c * 10 + d);
}

TEST_F(ServiceModules, TextModulesAreLoadedForOneCall) {
  host.ProvideModule("FAULTTXT", JoinDigits);
  // Nothing here unloads the module, so the driver must do it after the call, or the fixture's
  // final check fails.
  EXPECT_EQ(services.Get<SvcErrorTextFn>(SVC_SYS_ERROR_TEXT)(1, 2, 3, 4), 1234);
  EXPECT_EQ(services.Get<SvcDescribeFn>(SVC_SYS_DESCRIBE)(1, 2, 3, 4, 5), 0);
}

uint32_t AcceptCharset(CharsetModule* record) {
  // Leaves a trace in the record, so the test can see that the module was called with the caller's
  // words.
  record->module_data[0] = record->third_word;
  return 1;
}

uint32_t RefuseCharset(CharsetModule* /*record*/) { return 0; }

class CharsetModules : public SystemServicesTest {
 protected:
  CharsetModules() {
    host.ProvideModule("CS 850", AcceptCharset);
    host.ProvideModule("REFUSER", RefuseCharset);
    // 66386 is 65536 + 850 and would pass for 850 if cut to 16 bits; it stands first and names the
    // refusing module, so such a mix-up would make Load(850) fail. The real 850 entry has blanks
    // around its fields and one inside the module name. Entry 1 lacks a field, 2 names a module
    // that is not provided, and 3 names one that refuses.
    directory.Write("SETUP.INI",
                    "charset=66386,x,REFUSER\ncharset= 850 , y ,  CS 850\ncharset=1,CS 850\n"
                    "charset=2,x,MISSING\ncharset=3,x,REFUSER\n");
  }
  ~CharsetModules() override { services.Get<SvcIniCloseFn>(SVC_INI_CLOSE)(ini_, &host.services()); }

  CharsetModule* Load(uint16_t number, uint16_t third_word = 30) {
    return services.Get<SvcCharsetLoadFn>(SVC_CHARSET_LOAD)(ini_, number, 20, third_word, 40);
  }
  int16_t Release(CharsetModule* record) {
    return services.Get<SvcCharsetReleaseFn>(SVC_CHARSET_RELEASE)(record);
  }

 private:
  IniObject* ini_ = services.Get<SvcIniOpenFn>(SVC_INI_OPEN)("SETUP", &host.services());
};

TEST_F(CharsetModules, AreSharedUnderTheSameFourWords) {
  CharsetModule* record = Load(850);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->module_data[0], 30);
  EXPECT_EQ(Load(850), record);
  CharsetModule* other = Load(850, 31);
  EXPECT_NE(other, record);
  // The record was handed out twice and takes two releases, the other one. A further release finds
  // nothing and gives 0.
  for (CharsetModule* held : {record, other, record}) EXPECT_EQ(Release(held), 1);
  EXPECT_EQ(Release(record), 0);
}

TEST_F(CharsetModules, BadEntriesAndModulesGiveNothing) {
  for (const uint16_t number : {1, 2, 3, 999}) EXPECT_EQ(Load(number), nullptr) << number;
  // With a good entry but no memory, the result must also be null, and nothing may stay loaded.
  host.FailAllocation(1);
  EXPECT_EQ(Load(850), nullptr);
}

TEST_F(CharsetModules, ARefusedUnloadKeepsAGoodRecordButNeverARefusedOne) {
  CharsetModule* record = Load(850);
  refuse_unloads = true;
  // The host refuses the unload, so the record stays in place and the next load returns the same
  // one, held once again.
  EXPECT_EQ(Release(record), 0);
  EXPECT_EQ(Load(850), record);
  EXPECT_EQ(Load(3), nullptr);
  // The latest refusal was for the module of entry 3, the one this call unloads, so no other
  // unload may come in between.
  UnloadRefusedModule();
  EXPECT_EQ(Load(3), nullptr);
  EXPECT_EQ(Release(record), 1);
}

}  // namespace
}  // namespace qx::test
