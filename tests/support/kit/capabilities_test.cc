/*
 * Checks the table that maps capability names to a dword and a mask, and the bitmap helpers that
 * set, test and clear those bits. The table lists the groups first and then their items, which
 * lets the tests compare each group's mask with the union of its items. Dword 0 is a summary that
 * the helpers keep in step with the other dwords.
 */
#include "support/kit/capabilities.h"

#include <gtest/gtest.h>

#include <set>

namespace qx {
namespace {

constexpr size_t kGroupCount = 19;

TEST(Capabilities, NamesStandForTheirBits) {
  const struct {
    const char* name;
    int16_t group;
    uint32_t mask;
  } kCases[] = {
      {"DDL_TBL_CREATE", 1, 0x80000000}, {"DDL_LABEL_TBL", 1, 0x00000080},
      {"FETCH_ABSOLUTE", 3, 0x04000000}, {"LOGIC_IS_NULL", 9, 0x00040000},
      {"SCALAR_IF", 11, 0x04000000},     {"SCALAR_COMMA", 11, 0x01000000},
      {"DATE_QUARTER", 14, 0x00080000},  {"DATE_WEEKBEG", 14, 0x00020000},
      {"DATE_TIMEZONE", 14, 0x00000400}, {"CC_HOLD_CURSOR", 20, 0x00100000},
      {"CAPABLE_LOGIC", 9, 0xFFE00000},  {"CAPABLE_SCALAR", 11, 0xE7800000},
      {"CAPABLE_DATE", 14, 0xFFFFFE00},
  };
  for (const auto& [name, group, mask] : kCases) {
    const std::optional<CapabilityBits> bits = FindCapability(name);
    ASSERT_TRUE(bits) << name;
    EXPECT_EQ(bits->group, group) << name;
    EXPECT_EQ(bits->mask, mask) << name;
  }
  EXPECT_FALSE(FindCapability("ddl_tbl_create"));
}

TEST(Capabilities, EachItemHasABitOfItsOwnAndTheyFillTheirGroups) {
  ASSERT_EQ(CapabilityNames().size(), 224u);
  CapabilityBitmap all = {};
  for (const CapabilityName& item : CapabilityNames().subspan(kGroupCount)) {
    // Testing before adding catches two items that share a bit.
    EXPECT_EQ(all.dwords[item.bits.group] & item.bits.mask, 0u) << item.name;
    AddCapability(all, item.bits);
  }
  const std::set<int16_t> irregular = {CAPABLE_LOGIC, CAPABLE_SCALAR, CAPABLE_DATE};
  for (const CapabilityName& group : CapabilityNames().first(kGroupCount)) {
    // The comparison works both ways: a listed group must differ from its items' union.
    // LOGIC_IS_NULL, 0x00040000, lies outside CAPABLE_LOGIC's 0xFFE00000.
    EXPECT_EQ(all.dwords[group.bits.group] != group.bits.mask, irregular.contains(group.bits.group))
        << group.name;
  }
}

TEST(Capabilities, FirstDwordShowsTheGroupsThatHaveItems) {
  CapabilityBitmap bitmap = MakeCapabilities({DDL_TBL_CREATE, DDL_TBL_DROP, STRING_FIND});
  EXPECT_EQ(bitmap.dwords[0], 0x80080000);
  EXPECT_TRUE(HasCapability(&bitmap, DDL_TBL_DROP));
  EXPECT_FALSE(HasCapability(&bitmap, DDL_TBL_RENAME));

  RemoveCapability(bitmap, DDL_TBL_CREATE);
  // The group's bit 0x80000000 stays while DDL_TBL_DROP is left and goes only with that last item.
  EXPECT_EQ(bitmap.dwords[0], 0x80080000);
  RemoveCapability(bitmap, DDL_TBL_DROP);
  EXPECT_EQ(bitmap.dwords[0], 0x00080000u);
}

}  // namespace
}  // namespace qx
