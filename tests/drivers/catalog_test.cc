/*
 * Checks what a driver's catalog reports against what was just created: table names after create
 * and drop, columns of `items` in order, and each writable type through a table of its own. The
 * tests go through the fixture's one connection, and they settle after changes, before the catalog
 * or the rows are read again. The type test pairs the driver's own type list with `Samples()`, so
 * a type takes part only when both know it.
 */
#include "standins/host/catalog.h"

#include <algorithm>
#include <map>

#include "platform/ascii.h"
#include "tests/drivers/suite.h"

namespace qx::test {
namespace {

using host::Value;

struct Sample {
  host::NewColumn column;
  host::Row values;
};

// For each standard type that a statement can carry, values near its edges.
const std::map<uint8_t, Sample>& Samples() {
  // The first text carries both kinds of quote, a character beyond ASCII, a comment mark and a
  // semicolon; the second fills the declared width of 30 to the last place.
  const host::Row texts = {Value::Text("it's \"caf\x82\" -- ;"), Value::Text(std::string(30, 'w'))};
  static const std::map<uint8_t, Sample> samples = {
      {BOOLEAN, {{}, {Value::Boolean(false), Value::Boolean(true)}}},
      {DOUBLE, {{}, {Value::Double(-1.25e100), Value::Double(0.0001), Value::Double(0)}}},
      {FLOAT, {{}, {Value::Float(-0.25F), Value::Float(4096)}}},
      {LONG_INTEGER, {{}, {Value::Long(-2147483647), Value::Long(2147483647)}}},
      {SHORT_INTEGER, {{}, {Value::Short(-32767), Value::Short(32767), Value::Short(0)}}},
      {USHORT_INTEGER, {{}, {Value::UShort(0), Value::UShort(255)}}},
      {PACKED_DECIMAL,
       {{.width = 9, .scale = 2},
        {Value::Packed("\x12\x34\x5D", 2), Value::Packed({0x00, 0x5C}, 2)}}},
      {VARYING_LMBCS, {{.width = 30}, texts}},
      {FIXED_LMBCS, {{.width = 30}, texts}},
      {BPDATETIME, {{}, {Value::DateTime(36526.5), Value::DateTime(36586)}}},
      {BPDATE, {{}, {Value::Date(36585), Value::Date(61)}}},
      {BPTIME, {{}, {Value::Time(0.5)}}},
      {BPDAYS, {{}, {Value::Days(36585)}}},
      {BPSECONDS, {{}, {Value::Seconds(43200)}}},
  };
  return samples;
}

TEST_P(DriverSuite, TheCatalogFollowsCreateAndDrop) {
  // Names are trimmed, lowered and sorted, so a driver may pad them, change their case or list
  // them in another order.
  const auto table_names = [this] {
    std::vector<host::TableInfo> tables;
    EXPECT_TRUE(Ok(host::ListTables(db(), tables)));
    Lines names;
    for (const host::TableInfo& table : tables) names.push_back(AsciiLower(Trim(table.name)));
    std::ranges::sort(names);
    return names;
  };
  EXPECT_EQ(table_names(), Lines{});

  CreateItems();
  ASSERT_TRUE(Ok(db().CreateTable("other", {{"n", DOUBLE}})));
  ASSERT_TRUE(Ok(connection_->Settle()));
  EXPECT_EQ(table_names(), (Lines{"items", "other"}));

  // The refused create must leave the old table as it was, which the ids further down confirm.
  EXPECT_EQ(db().CreateTable("items", {{"n", DOUBLE}}), GetParam().existing_table);
  ASSERT_TRUE(Ok(db().DropTable("other")));
  ASSERT_TRUE(Ok(connection_->Settle()));
  EXPECT_EQ(table_names(), Lines{"items"});
  EXPECT_EQ(Ids(), "12345");
  EXPECT_NE(db().DropTable("other"), RC_OK);
}

TEST_P(DriverSuite, TheCatalogDescribesColumnsInOrder) {
  CreateItems();
  std::vector<host::ColumnInfo> columns;
  ASSERT_TRUE(Ok(host::ListColumns(db(), "items", columns)));
  ASSERT_EQ(columns.size(), ItemColumns().size());
  for (size_t i = 0; i < columns.size(); ++i) {
    uint8_t type = 0;
    // The catalog gives the driver's own type, which has to be mapped before it can be compared.
    // Only the family must agree, so the driver may store a column in a related type.
    ASSERT_TRUE(Ok(db().MapType(columns[i].type, type)));
    EXPECT_EQ(AsciiLower(Trim(columns[i].name)), ItemColumns()[i].name);
    EXPECT_EQ(ValueFamily(type), ValueFamily(ItemColumns()[i].type)) << i;
  }
  // Column 1 is `title`, the one item column that is declared with a width.
  EXPECT_EQ(columns[1].width, ItemColumns()[1].width);

  EXPECT_NE(host::ListColumns(db(), "absent", columns), RC_OK);
}

TEST_P(DriverSuite, EveryListedTypeMakesTheRoundTrip) {
  std::vector<uint8_t> types;
  ASSERT_TRUE(Ok(db().GetTypes(types)));
  std::erase_if(types, [](uint8_t type) {
    return !Samples().contains(type) || GetParam().unwritable_types.contains(type);
  });
  // Keeps the loop from passing with next to nothing to try: at least three types must be left.
  ASSERT_GE(types.size(), ItemColumns().size());

  for (const uint8_t type : types) {
    SCOPED_TRACE("value type " + std::to_string(type));
    // A copy, since the samples are shared and this one gets a name, a type and a null.
    Sample sample = Samples().at(type);
    sample.column.name = "v";
    sample.column.type = type;
    sample.values.push_back(Value::Null(type));
    ASSERT_TRUE(Ok(db().CreateTable("typed", {{"id", DOUBLE}, sample.column})));

    Lines expected;
    for (const Value& value : sample.values) {
      // The id is the number of rows so far: 0, 1, 2. `Select` sorts its lines as text, so they
      // match the order of insertion as long as ids have one digit.
      const Value id = Value::Double(static_cast<double>(expected.size()));
      EXPECT_TRUE(Ok(db().Insert("typed", {{"id", id}, {"v", value}})));
      expected.push_back(Line({id, value}));
    }
    ASSERT_TRUE(Ok(connection_->Settle()));
    EXPECT_EQ(Select({.from = {"typed"}}), expected);
    ASSERT_TRUE(Ok(db().DropTable("typed")));
  }
  EXPECT_TRUE(Ok(connection_->Settle()));
}

}  // namespace
}  // namespace qx::test
