/*
 * Tests the request routine at the bottom of the driver. It walks a list of keys ended by 0
 * together with a list of values, replaces the values in place, and uses its third argument where
 * a key has no answer. SERVICE_ENUMERATE asks for the next key instead of a given one, so the keys
 * can change too. A host's services become available once its table has been handed over through
 * the same routine.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <iterator>
#include <set>
#include <vector>

#include "platform/module.h"
#include "tests/common/process.h"
#include "tests/common/settings.h"
#include "tests/services/scratch_host.h"

namespace qx::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

using ServiceRequest = ScratchHostTest;

TEST_F(ServiceRequest, EnumeratesEveryKeyAndThenTheEnd) {
  const SystemServices services(host.services());
  // There are 84 keys, and the extra slot meets the end of the enumeration. That slot becomes key
  // 0 with the third argument, 7, as its value, and still the result is 0.
  std::vector<ServiceKey> keys(85, SERVICE_ENUMERATE);
  keys.push_back(0);
  std::vector<ServiceValue> values(85);
  EXPECT_EQ(services.request()(keys.data(), values.data(), 7), 0);

  // The set holds the 84 different keys and the 0, so a key delivered twice would make it smaller.
  EXPECT_EQ(std::set(keys.begin(), keys.end()).size(), 85);
  EXPECT_EQ(keys[0], SVC_REAL_DATE);
  EXPECT_EQ(values[0], 19900909);
  EXPECT_EQ(values[17], 0x31535953);
  EXPECT_EQ(keys[83], SVC_HOST_PATH);
  // No host is handed over in this test, so its path has no value yet.
  EXPECT_EQ(values[83], SERVICE_ABSENT);
  EXPECT_EQ(keys[84], 0);
  EXPECT_EQ(values[84], 7);
}

TEST_F(ServiceRequest, EnumerationGoesOnFromTheLastLookup) {
  constexpr ServiceKey kUnknown = 0x12345673;
  const SystemServices services(host.services());
  // A lookup leaves the enumeration on the key it found, so the next slot repeats SVC_DRV_DATE and
  // the one after it moves on. An unknown key leaves it at the end, so the last slot gets key 0.
  // Its value changes from 2 to the third argument, 1, and the unknown key makes the result 1.
  ServiceKey keys[] = {SVC_DRV_DATE, SERVICE_ENUMERATE, SERVICE_ENUMERATE,
                       kUnknown,     SERVICE_ENUMERATE, 0};
  ServiceValue values[] = {1, 1, 1, 1, 2};
  EXPECT_EQ(services.request()(keys, values, 1), 1);
  EXPECT_THAT(keys, ElementsAre(SVC_DRV_DATE, SVC_DRV_DATE, SVC_DRV_DATE2, kUnknown, 0, 0));
  EXPECT_THAT(values, ElementsAre(19900706, 19900706, 19900919, 1, 1));
}

TEST_F(ServiceRequest, HostServicesAreAbsentUntilAHostIsHandedOver) {
  for (const char* name : {"SYSSVCA", "SYSSVCB"}) {
    const SystemServices services(host.services(), name);
    // SVC_HOST_SERVICES stands first because keys are handled in order: once its value brings a
    // host, the keys behind it can be answered within the same request.
    ServiceKey keys[] = {SVC_HOST_SERVICES,
                         SVC_HOST_ALLOC,
                         SVC_HOST_FREE,
                         SVC_HOST_NULL_HANDLE,
                         SVC_HOST_HANDLE_ALLOC,
                         SVC_HOST_HANDLE_FREE,
                         SVC_HOST_HANDLE_LOCK,
                         SVC_LOAD_MODULE,
                         SVC_FREE_MODULE,
                         SVC_SYS_CODE_PAGE,
                         SVC_HUGE_MOVE,
                         SVC_FILE_OPEN,
                         SVC_FILE_CLOSE,
                         SVC_FILE_SEEK,
                         SVC_FILE_READ,
                         SVC_INI_OPEN,
                         SVC_INI_READ,
                         SVC_INI_CLOSE,
                         0};
    std::vector<ServiceValue> values(std::size(keys) - 1, SERVICE_ABSENT);
    EXPECT_EQ(services.request()(keys, values.data(), SERVICE_ABSENT), 8) << name;
    // The loading routine can be fetched and called even without a host; it then fails with 1.
    EXPECT_EQ(services.Get<SvcLoadModuleFn>(SVC_LOAD_MODULE)("SYSSVCA", nullptr, nullptr), 1);

    // For this key the value is an input, the address of the host's table.
    values[0] = reinterpret_cast<ServiceValue>(&host.services());
    EXPECT_EQ(services.request()(keys, values.data(), SERVICE_ABSENT), 0) << name;
    EXPECT_EQ(values[1], reinterpret_cast<ServiceValue>(host.services().AllocFixed));
  }
}

TEST_F(ServiceRequest, TheLastHostHandedOverServesEveryone) {
  // Declared before the drivers, so it outlives the one loaded through it. Its handle mode and
  // name make its answers differ from those of the fixture's host.
  host::Host other(host::MemoryMode::kHandle, "OTHER");
  const SystemServices first(host.services());
  const SystemServices second(other.services());
  first.HandOver(host.services());
  second.HandOver(other.services());
  // Both objects use the same driver and so share its one current host: the later handover also
  // changes what the first object reports.
  EXPECT_STREQ(first.Get<const char>(SVC_HOST_PRODUCT), "OTHER");
  EXPECT_EQ(first.Value(SVC_HOST_MEM_KIND), MEMORY_MODE_HANDLE);
  EXPECT_EQ(first.Value(SVC_HOST_NULL_HANDLE), other.services().null_ref);
  EXPECT_EQ(first.Value(SVC_HOST_FIELD_04), 1);
}

TEST_F(ServiceRequest, DescribesTheSystem) {
  const ScopedCodePage code_page(852);
  const SystemServices services(host.services());
  EXPECT_EQ(services.Value(SVC_SYS_CODE_PAGE), 852);
  EXPECT_EQ(services.Value(SVC_SYS_INFO), 0x00050006);
  EXPECT_EQ(services.Value(SVC_SYS_SELECTOR_STEP), 8);
}

TEST_F(ServiceRequest, OnlySyssvcaExportsItsRoutinesByName) {
  const SystemServices services(host.services());
  const auto a = platform::Module::Load("SYSSVCA");
  const auto b = platform::Module::Load("SYSSVCB");
  // The module loaded here directly must be the one the host loaded, as the addresses found by
  // name and by key are compared.
  EXPECT_EQ(a->Function<SvcRequestFn>("SVCREQUEST"), services.request());
  EXPECT_EQ(a->Function<SvcFileOpenFn>("SVCFILEOPEN"), services.Get<SvcFileOpenFn>(SVC_FILE_OPEN));
  EXPECT_STREQ(a->Function<const char>("SVCVENDORTEXT"), "Kelvo");
  // SYSSVCB can be used through the host's loader, as shown above, but gives no routine by this
  // name.
  EXPECT_EQ(b->Function<SvcRequestFn>("SVCREQUEST"), nullptr);
  // The identifying text is looked for in the bytes of the library file itself.
  EXPECT_THAT(ReadFile(ProgramPath("syssvcb.so")), HasSubstr("vnKELVO mpSRV1 opW vd910125 nb"));
}

}  // namespace
}  // namespace qx::test
