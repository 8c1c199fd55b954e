#include "standins/host/host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/module.h"
#include "platform/path.h"
#include "quarrix/driver.h"
#include "standins/host/request.h"
#include "support/kit/host_module.h"

namespace qx::host {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

class HostInEitherMode : public ::testing::TestWithParam<MemoryMode> {
 protected:
  Host host{GetParam()};
  // Refers into host, which therefore has to be declared before it.
  HostServices& services = host.services();
};

INSTANTIATE_TEST_SUITE_P(Modes, HostInEitherMode,
                         ::testing::Values(MemoryMode::kFixed, MemoryMode::kHandle));

TEST_P(HostInEitherMode, OnlyInFixedModeIsAReferenceAnAddress) {
  const bool is_fixed = GetParam() == MemoryMode::kFixed;
  const HostBlock block = HostBlock::Allocate(services, 1);
  const auto address = reinterpret_cast<uintptr_t>(services.Lock(block.ref(), 0));
  EXPECT_EQ(block.ref() == address, is_fixed);
  // The null reference is 0 in fixed mode and something else in handle mode, so code for both
  // modes has to compare with null_ref and not with 0.
  EXPECT_EQ(services.null_ref == 0, is_fixed);
  EXPECT_EQ(address % alignof(std::max_align_t), 0u);
  EXPECT_EQ(services.Alloc(services.max_allocation + 1, 0), services.null_ref);
}

TEST_P(HostInEitherMode, ReportsWrongSizesSecondFreesAndLeaks) {
  const HostRef block = services.Alloc(10, 0);
  services.AllocFixed(7);
  // A free with the wrong size returns 0 and leaves the block allocated, which is why the next
  // one, with the right size, succeeds and the third finds nothing to free.
  EXPECT_EQ(services.Free(block, 11), 0);
  EXPECT_EQ(services.Free(block, 10), 1);
  EXPECT_EQ(services.Free(block, 10), 0);
  // Blocks are numbered in the order of allocation: the 10 bytes are block 1, and the 7 bytes,
  // kept on purpose, are block 2.
  EXPECT_EQ(host.Problems(),
            "freed block 1 of 10 bytes as 11\n"
            "freed 10 bytes that are no block\n"
            "block 2 of 7 bytes is still allocated\n");
}

TEST_P(HostInEitherMode, FailsTheNthAllocationOfModulesOnly) {
  host.FailAllocation(2);
  EXPECT_TRUE(HostBlock::TryAllocate(services, 1));
  // Goes through the host's own side and is not counted, so the FixedBlock below is the second
  // allocation and the one that fails. The failure happens once: the allocation after it succeeds.
  EXPECT_TRUE(HostBlock::TryAllocate(host.memory().host(), 1));
  EXPECT_FALSE(host.allocation_failed());
  EXPECT_THROW(FixedBlock::Allocate(services, 1), std::bad_alloc);
  EXPECT_TRUE(host.allocation_failed());
  EXPECT_TRUE(FixedBlock::TryAllocate(services, 1));
  EXPECT_EQ(host.Problems(), "");
}

TEST_P(HostInEitherMode, OwnersFreeWhatTheyReplaceAndWhatFailsToBeBuilt) {
  struct Fragile {
    // The member is allocated before the throw, so a failed construction has two things to give
    // back: this block and the memory of the box around it.
    Fragile(const HostServices& services, bool breaks) : held(FixedBlock::Allocate(services, 3)) {
      if (breaks) throw std::runtime_error("broken");
    }
    FixedBlock held;
  };
  {
    // The first argument says where the box is allocated, and the rest go to the constructor of
    // Fragile.
    auto box = HostBox<Fragile>::Make(services, services, false);
    box = HostBox<Fragile>::Make(services, services, false);
    box->held = FixedBlock::Allocate(services, 5);
    EXPECT_THROW(HostBox<Fragile>::Make(services, services, true), std::runtime_error);
    // Two blocks remain, the second box and its 5 bytes. The first box with its 3 bytes, the 3
    // bytes that held was built with, and both blocks of the broken one are gone.
    EXPECT_EQ(host.block_count(), 2u);

    // Release leaves the box empty and Take sets the reference it is given to null, so at each
    // moment there is one owner to free the block.
    HostRef ref = box.Release();
    EXPECT_EQ(box.ref(), services.null_ref);
    box = HostBox<Fragile>::Take(services, ref);
    EXPECT_EQ(ref, services.null_ref);

    // Cut to 32 bits, this size would be 1.
    EXPECT_FALSE(HostBlock::TryAllocate(services, (size_t{1} << 32) + 1));
  }
  EXPECT_EQ(host.Problems(), "");
}

TEST_P(HostInEitherMode, ValuesSurviveTheInterfacesForm) {
  using namespace std::string_literals;
  Request request(host.memory());
  for (const Value& value :
       {Value::Boolean(true), Value::Double(-0.1), Value::Float(0.1F), Value::Long(INT32_MAX),
        Value::Short(-7), Value::UShort(65535), Value::DateTime(33298.5), Value::Days(-1),
        Value::Text(""), Value::Bytes("a\0b"s), Value::Packed("\x12\x3D", 2),
        Value::Null(DOUBLE)}) {
    const ValueRecord record = request.Constant(value);
    EXPECT_EQ(ValueView(host.memory(), record).ToValue(), value);
  }

  const PackedValue packed = request.Constant(Value::Packed("\x12\x3D", 2)).value.packed;
  EXPECT_EQ(packed.length, 2);
  // In the interface's form a packed number starts with its length as two bytes, low byte first,
  // so the two bytes 12 3D take up four: 02 00 12 3D.
  EXPECT_EQ(std::string(host.memory().Lock<char>(packed.ref), packed.size), "\x02\0\x12\x3D"s);
  // True is stored with all bits set, not as 1.
  EXPECT_EQ(request.Definition({.name = "ID", .not_null = true}).not_null, 0xFF);
  EXPECT_THROW(request.Constant(Value::Text(std::string(65535, 'x'))), std::length_error);
}

TEST(Host, TwoHostsAreToldApart) {
  Host first;
  Host second(MemoryMode::kFixed, "OTHER");
  // Calls such as Alloc(10, 0) do not say which host they are for, so each host needs functions of
  // its own to keep its blocks apart, as the counts below show.
  EXPECT_NE(first.services().LoadDriver, second.services().LoadDriver);
  EXPECT_STREQ(first.services().product_name, "KELVO_NOTEBOOK");
  const HostBlock block = HostBlock::Allocate(second.services(), 1);
  EXPECT_EQ(first.block_count(), 0u);
  EXPECT_EQ(second.block_count(), 1u);
}

TEST(Host, ItsPathNamesAFileInTheProgramDirectory) {
  Host host;
  EXPECT_EQ(platform::DirectoryPart(host.services().path), *platform::ProgramDirectory());
  EXPECT_NE(platform::NamePart(host.services().path), "");
}

TEST(Host, CountsLoadsAndReallyUnloads) {
  Host host;
  // Both spellings lead to the same module, which is then loaded twice and has to survive the
  // first unload.
  HostModule first = HostModule::Load(host.services(), "ECHODRV");
  HostModule second = HostModule::Load(host.services(), "echodrv.dll");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first.entry<const DriverOpTable*>(), second.entry<const DriverOpTable*>());

  EXPECT_TRUE(first.Reset());
  EXPECT_EQ(second.entry<const DriverOpTable*>()->RESERVED_0(), RC_OK);
  EXPECT_NE(host.services().UnloadDriver(1), 0);
  // The second load is still held here, so the host reports it as well as the unload of a handle
  // it never gave out.
  EXPECT_THAT(host.Problems(), AllOf(HasSubstr("no module"), HasSubstr("is still loaded")));

  second.Reset();
  EXPECT_EQ(host.load_count(), 0u);
  // The host's count alone would not show that the library has left the process, so the platform
  // is asked too.
  EXPECT_FALSE(platform::LoadedModuleFileName("ECHODRV").ok());
}

TEST(Host, LoadsProvidedModulesByTheirAliasAndRefusesWithheldOnes) {
  Host host;
  const DriverOpTable table = {};
  host.ProvideModule("SysSvcB", &table);
  host.WithholdModule("ECHODRV");
  // What was provided as SysSvcB is found by its alias, and the entry is the address of the table
  // itself, not of a copy.
  EXPECT_EQ(HostModule::Load(host.services(), "qxsrvw").entry<const DriverOpTable*>(), &table);
  // Withholding ignores case, and a refused load is an ordinary answer: the host notes no problem
  // for it.
  EXPECT_FALSE(HostModule::Load(host.services(), "echodrv"));
  EXPECT_FALSE(HostModule::Load(host.services(), "NOSUCH"));
  EXPECT_EQ(host.Problems(), "");
}

}  // namespace
}  // namespace qx::host
