/*
 * Checks what the driver tells a host about its types, tables and columns. The type test walks the
 * driver's list of type codes and compares name and mapped type for each. The catalog tests use a
 * cursor with two levels: first a table is found or stepped to, then a column within it, and
 * attributes can be read only at a level that has been reached. The cursor also holds its current
 * table, which shuts out inserts until it moves on.
 */
#include "tests/paradox/driver/fixture.h"

namespace qx::test {
namespace {

// Reads the attributes in the order given and joins them as one line, so that an expected text
// shows the order of the call, not that of the numbers.
std::string Attributes(host::Catalog& catalog, std::initializer_list<int16_t> attributes) {
  host::Row values;
  for (const int16_t attribute : attributes) {
    EXPECT_EQ(catalog.Get(attribute, values.emplace_back()), RC_OK) << attribute;
  }
  return Line(values);
}

TEST_F(ParadoxDriver, NamesAndMapsItsTypes) {
  const struct {
    uint8_t type;
    const char* name;
    uint8_t mapped;
  } expected[] = {
      {0x11, "Alphanumeric", 0x11},
      {0x02, "Number", 0x02},
      {0x05, "Short", 0x05},
      {0x42, "Date", 0x42},
      {0x91, "Key Alphanumeric", 0x11},
      {0x82, "Key Number", 0x02},
      {0x85, "Key Short", 0x05},
      {0xC2, "Key Date", 0x42},
      {0xFC, "Currency", 0x02},
      {0xFD, "Key Currency", 0x02},
      {0xEB, "Binary", 0x11},
      {0xEC, "Memo", 0x11},
      {0x07, "", 0x07},
  };
  std::vector<uint8_t> types;
  ASSERT_TRUE(Ok(db_.GetTypes(types)));
  // The driver's list does not contain this type, but its name and mapping can still be asked for:
  // the name is empty and the type maps to itself, as the last expected row says.
  types.push_back(PACKED_DECIMAL);
  // Must stop the test on a mismatch, since the loop uses the same index for both lists.
  ASSERT_EQ(types.size(), std::size(expected));
  for (size_t i = 0; i < types.size(); ++i) {
    std::string name;
    uint8_t mapped = 0;
    ASSERT_TRUE(Ok(db_.GetTypeName(types[i], name)));
    ASSERT_TRUE(Ok(db_.MapType(types[i], mapped)));
    EXPECT_EQ(types[i], expected[i].type);
    EXPECT_EQ(name, expected[i].name);
    EXPECT_EQ(mapped, expected[i].mapped) << name;
  }
}

TEST_F(ParadoxDriver, TheCatalogTellsEveryAttribute) {
  ASSERT_TRUE(Ok(db_.CreateTable("a", {{"Code", 0x91, 20}, {"Cost", 0xFD}, {"Due", BPDATE}})));
  CreateNotes("text");
  host::Catalog catalog(db_);
  ASSERT_TRUE(Ok(catalog.Open()));
  Lines seen;
  while (catalog.NextTable() == RC_OK) {
    seen.push_back(Attributes(catalog, {1, 2, 3, 7, 12, 13}));
    // The columns run out before the next table is asked for, so the lines of a table stand
    // directly after its own line.
    while (catalog.NextColumn() == RC_OK)
      seen.push_back(Attributes(catalog, {8, 4, 5, 6, 9, 10, 11}));
  }
  EXPECT_THAT(seen, testing::ElementsAre(
                        "A||3||1|", "Code|145|20|0|Key Alphanumeric, up to 20 characters||0",
                        "Cost|253|8|0|Key Currency amount||0", "Due|66|4|0|Date||0", "NOTES||3||1|",
                        "ID|2|8|0|Number with 15 significant digits||0",
                        testing::StartsWith("NOTE|236|240|0|Memo"),
                        testing::StartsWith("PHOTO|235|240|0|Binary")));
}

TEST_F(ParadoxDriver, TheCatalogFindsByNameAndRefusesCallsOutOfOrder) {
  CreateCustomers();
  host::Catalog catalog(db_);
  // A wrong extension, a pattern and an unknown name are all refused. "C*" is taken as a plain
  // name and does not find CUST.
  for (const char* name : {"CUST.TXT", "C*", "OTHER"}) {
    ASSERT_TRUE(Ok(catalog.Open()));
    EXPECT_EQ(catalog.FindTable(name), RC_TABLE_NOT_FOUND);
    EXPECT_THAT(Message(), HasSubstr(name));
    EXPECT_EQ(catalog.NextColumn(), RC_TABLE_NOT_FOUND);
  }
  ASSERT_TRUE(Ok(catalog.Open()));
  ASSERT_TRUE(Ok(catalog.FindTable("cust.db")));
  Value value;
  // 0 and 14 lie just outside the attributes 1 to 13. The others belong to a column, and none has
  // been found yet.
  for (const int16_t attribute : {0, 14, 4, 5, 8, 9}) {
    EXPECT_EQ(catalog.Get(attribute, value), RC_BAD_VALUE) << attribute;
  }
  ASSERT_TRUE(Ok(catalog.FindColumn("qty")));
  EXPECT_EQ(Attributes(catalog, {1, 8}), "CUST|QTY");
  // A failed search leaves no current column, so the name of QTY can no longer be read either.
  EXPECT_EQ(catalog.FindColumn("none"), RC_END_OF_DATA);
  EXPECT_EQ(catalog.Get(ATTRIBUTE_COLUMN_NAME, value), RC_BAD_VALUE);

  // The catalog still stands on CUST and keeps it from being changed. Moving past the last table
  // lets it go, and the same insert then works.
  EXPECT_EQ(db_.Insert("CUST", {{"ID", Value::Double(1)}}), RC_ACCESS_CONFLICT);
  EXPECT_EQ(catalog.NextTable(), RC_END_OF_DATA);
  EXPECT_TRUE(Ok(db_.Insert("CUST", {{"ID", Value::Double(1)}})));
}

}  // namespace
}  // namespace qx::test
