// Catalog sessions and their cache.

#include "standins/host/catalog.h"

#include <map>

#include "tests/core/fixture.h"

namespace qx::test {
namespace {

using namespace host;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

// Answers the catalog statements from tables_, so a test changes the database by changing the map.
// The core sees a change only when it sends a statement; what it answers without one comes from
// its cache.
class Catalogs : public CoreTest {
 protected:
  void SetUp() override {
    controller_.answer = [this](const std::string& sql) {
      if (sql.starts_with("TABLES")) return Tables(sql);
      return sql.starts_with("COLUMNS") ? Columns(sql) : Result{{{"X", CTL_TYPE_DOUBLE}, {"Y"}}};
    };
    Connect();
  }

  void TearDown() override {
    catalog_.Close();
    CoreTest::TearDown();
  }

  static bool Names(const std::string& sql, const std::string& name) {
    // The quotes are part of the search, so that T does not match inside a longer name.
    return sql.find("'" + name + "'") != std::string::npos;
  }

  Result Tables(const std::string& sql) const {
    Result result = {{{}, {}, {"", CTL_TYPE_SHORT}, {}, {}, {}}};
    for (const auto& [name, columns] : tables_) {
      if (sql != "TABLES" && !Names(sql, name)) continue;
      result.rows.push_back(
          {{name}, {}, Cell::Of<int16_t>(std::ssize(columns)), {"VIEW  "}, {}, {"ann"}});
    }
    return result;
  }

  Result Columns(const std::string& sql) const {
    Result result = {{{}, {"", CTL_TYPE_SHORT}, {}, {}, {}, {}, {"", CTL_TYPE_SHORT}}};
    // COLUMNS 'T' has one blank and asks for all columns; COLUMNS 'T' 'A' has two and asks for
    // one.
    const bool wants_all = std::ranges::count(sql, ' ') == 1;
    for (const auto& [table, columns] : tables_) {
      for (const auto& [name, type] : columns) {
        if (!Names(sql, table) || !(wants_all || Names(sql, name))) continue;
        result.rows.push_back({{type}, Cell::Of<int16_t>(9), {name == "A" ? "N" : "Y"}, {name}});
        result.rows.back().resize(result.columns.size());
      }
    }
    return result;
  }

  // Each begins a new session.
  int16_t Find(const Table& table) {
    // A new session has no position from the last one, so a lookup that sends nothing was answered
    // by the connection's cache.
    catalog_.Open();
    return catalog_.FindTable(table);
  }
  int16_t Find(const Table& table, const char* column) {
    Find(table);
    return catalog_.FindColumn(column);
  }

  Value Get(int16_t attribute) {
    Value value;
    EXPECT_EQ(catalog_.Get(attribute, value), RC_OK) << attribute;
    return value;
  }

  // The map's order is the order of the walk, and MONEY has a trailing blank that the core has to
  // ignore.
  std::map<std::string, std::map<std::string, std::string>> tables_ = {
      {"T", {{"A", "INT"}, {"B", "MONEY "}}}, {"U", {{"C", "VARCHAR"}}}};
  Catalog catalog_{db_};
};

QX_CORE_TEST_SUITE(Catalogs);

TEST_P(Catalogs, WalkEveryColumnOfEveryTable) {
  ASSERT_EQ(catalog_.Open(), RC_OK);
  std::string walk;
  while (catalog_.NextTable() == RC_OK) {
    walk += Get(ATTRIBUTE_TABLE_NAME).bytes + ":";
    while (catalog_.NextColumn() == RC_OK) walk += Get(ATTRIBUTE_COLUMN_NAME).bytes;
  }
  EXPECT_EQ(walk, "T:ABU:C");

  std::vector<TableInfo> tables;
  ASSERT_EQ(ListTables(db_, tables), RC_OK);
  EXPECT_THAT(tables.front(), FieldsAre("T", "ann", OBJECT_VIEW));
  std::vector<ColumnInfo> columns;
  ASSERT_EQ(ListColumns(db_, "T", columns), RC_OK);
  EXPECT_THAT(columns, ElementsAre(FieldsAre("A", LONG_INTEGER, 9, 0, testing::_),
                                   FieldsAre("B", 0x8E, 9, 0, testing::_)));
}

TEST_P(Catalogs, RefuseCallsOutOfOrderAndUnknownWords) {
  Value value;
  EXPECT_TRUE(Failed(catalog_.NextTable(), 9, "BROWSE_HANDLE"));
  catalog_.Open();
  EXPECT_TRUE(Failed(catalog_.NextColumn(), 15, "UNPOSITIONED"));
  EXPECT_TRUE(Failed(catalog_.Get(ATTRIBUTE_TABLE_NAME, value), 43, "NO_TABLE"));
  EXPECT_TRUE(Failed(Find("none"), 43, "NO_TABLE"));

  // A type word that the core does not know fails only when the type is asked for; the column is
  // still found and gives its other attributes.
  tables_["T"]["A"] = "BLOB";
  ASSERT_EQ(Find("T"), RC_OK);
  EXPECT_TRUE(Failed(catalog_.Get(ATTRIBUTE_COLUMN_NAME, value), 41, "NO_COLUMN"));
  EXPECT_EQ(catalog_.Get(14, value), RC_BAD_VALUE);
  ASSERT_EQ(catalog_.NextColumn(), RC_OK);
  EXPECT_TRUE(Failed(catalog_.Get(ATTRIBUTE_COLUMN_TYPE, value), 22, "BROWSE_DATA"));
  EXPECT_EQ(Get(ATTRIBUTE_COLUMN_NULLABLE), Value::UShort(128));
  EXPECT_EQ(Get(ATTRIBUTE_COLUMN_SCALE), Value::Null());
  EXPECT_EQ(Get(ATTRIBUTE_COLUMN_REMARKS), Value::Text(""));

  AnswerWith({{{}}});
  EXPECT_TRUE(Failed(Find("U"), 20, "COL_COUNT"));
}

TEST_P(Catalogs, AnswerARepeatedLookupWithoutAStatement) {
  ASSERT_EQ(Find("T", "A"), RC_OK);
  // Reading on past what was found says nothing about it.
  EXPECT_EQ(catalog_.NextColumn(), RC_END_OF_DATA);
  EXPECT_EQ(Find("U"), RC_OK);
  EXPECT_EQ(catalog_.NextTable(), RC_END_OF_DATA);
  EXPECT_EQ(Find("T", "Z"), RC_END_OF_DATA);
  EXPECT_THAT(Sent(),
              ElementsAre("TABLES 'T'", "COLUMNS 'T' 'A'", "TABLES 'U'", "COLUMNS 'T' 'Z'"));

  // The cache answers all of these, including that Z does not exist. T was first looked up without
  // an owner, and its entry also serves the lookup that names the owner.
  EXPECT_EQ(Find("U"), RC_OK);
  EXPECT_EQ(Find("T", "Z"), RC_END_OF_DATA);
  EXPECT_EQ(Find({"T", "ann"}, "A"), RC_OK);
  EXPECT_EQ(Get(ATTRIBUTE_TABLE_OWNER).bytes, "ann");
  EXPECT_THAT(Sent(), IsEmpty());

  // The cached answers hold no count and no width, so asking for these sends the statements after
  // all.
  EXPECT_EQ(Get(ATTRIBUTE_COLUMN_COUNT), Value::Short(2));
  EXPECT_EQ(Get(ATTRIBUTE_COLUMN_WIDTH), Value::UShort(9));
  EXPECT_THAT(Sent(), ElementsAre("TABLES 'T' OF 'ann'", "COLUMNS 'T' 'A'"));
  // Each table and each column looked up counts once. The first block makes 5 lookups, of which
  // the cache answers only T on the way to Z; the second makes 5 and has all answered. The missing
  // Z is one of the 2 columns held.
  EXPECT_EQ(
      Sent(db_.ExecuteCommand("|RC")),
      "32: The catalog cache holds 2 tables and 2 columns, and has answered 6 of 10 lookups.");

  Set("|CC0");
  EXPECT_EQ(Sent(db_.ExecuteCommand("|RC")), "32: There is no catalog cache.");
  Find("T");
  EXPECT_EQ(Sent(Find("T")), "TABLES 'T'\nTABLES 'T'");
}

TEST_P(Catalogs, ForgetATableThatChanges) {
  // Puts the absence of N in the cache, which the ALTER_TABLE call has to clear before the later
  // lookup can find the new column.
  EXPECT_EQ(Find({"T", "ann"}, "N"), RC_END_OF_DATA);
  tables_["T"]["N"] = "INT";
  const ColumnDefinition added = request_.Definition({"N", LONG_INTEGER});
  ASSERT_EQ(db_.Call(&DatabaseOpTable::ALTER_TABLE, request_.Ref("T"), nullptr, ALTER_ADD, &added),
            0);
  EXPECT_EQ(Find({"T", "ann"}, "N"), RC_OK);

  const std::function<int16_t()> removals[] = {
      [&] {
        return db_.DropTable({"U", "ann"});
      },
      [&] { return db_.DropView("U"); },
      [&] { return db_.Call(&DatabaseOpTable::DROP_SYNONYM, request_.Text("U"), 0); },
      [&] { return db_.Call(&DatabaseOpTable::RENAME_TABLE, request_.Ref("U"), "V", nullptr); },
  };
  for (const auto& remove : removals) {
    tables_["U"];
    ASSERT_EQ(Find("U"), RC_OK);
    // Gone from the database before the call, so only an entry left in the cache could still find
    // it.
    tables_.erase("U");
    ASSERT_EQ(remove(), RC_OK);
    EXPECT_EQ(Find("U"), RC_TABLE_NOT_FOUND);
  }
}

TEST_P(Catalogs, EvictTheLeastRecentlyUsedTable) {
  Catalog waiting(db_);
  Find("U");
  waiting.Open();
  waiting.FindTable("U");
  // The second T makes 1 older than T, so 1 goes when room is needed and T stays. U is older
  // still, and its entry goes while the other session is positioned on it.
  for (const char* name : {"T", "1", "2", "3", "4", "5", "6", "T", "7", "8"}) {
    tables_[name];
    ASSERT_EQ(Find(name), RC_OK);
  }
  Sent();
  EXPECT_EQ(Sent(Find("T")), "");
  EXPECT_EQ(Sent(Find("1")), "TABLES '1'");

  // A session outlives its table's entry, and tells the cache nothing about another table.
  Value name;
  waiting.Get(ATTRIBUTE_TABLE_NAME, name);
  EXPECT_EQ(name.bytes, "U");
  EXPECT_EQ(waiting.FindColumn("C"), RC_OK);
  // Table 7 has no C. The find just made in U must not be stored as a column of another table.
  EXPECT_EQ(Find("7", "C"), RC_END_OF_DATA);
}

TEST_P(Catalogs, MakeRoomForColumnsAtTheCostOfOtherTables) {
  Set("|CC1");
  Find("T", "A");
  Find("U", "C");
  Sent();
  // With so little room, keeping U and its column costs T its entry.
  EXPECT_EQ(Sent(Find("U", "C")), "");
  EXPECT_EQ(Sent(Find("T")), "TABLES 'T'");
}

TEST_P(Catalogs, MayDescribeAQueryAndCommitWhenClosed) {
  Set("|CD1|BC1|OUbob");
  Sent();
  Find("T");
  // The condition is never true, so the query brings no rows, only the description of its columns,
  // which takes the place of a COLUMNS statement.
  EXPECT_EQ(Sent(catalog_.NextColumn()),
            "TABLES 'T' FOR 'bob'\nSELECT * FROM \"ann\".\"T\" WHERE 0 = 1");
  EXPECT_EQ(Get(ATTRIBUTE_COLUMN_TYPE), Value::UShort(DOUBLE));
  EXPECT_EQ(Get(ATTRIBUTE_COLUMN_NULLABLE), Value::UShort(128));
  EXPECT_EQ(catalog_.NextColumn(), RC_OK);
  EXPECT_EQ(Get(ATTRIBUTE_COLUMN_NAME).bytes, "Y");
  EXPECT_EQ(catalog_.NextColumn(), RC_END_OF_DATA);

  // Closing the session now runs a statement, and when that fails the session stays open on T.
  controller_.failures[CTL_EXEC] = {80};
  EXPECT_EQ(db_.Call(&DatabaseOpTable::CLOSE_CATALOG, catalog_.ref()), RC_DATABASE_ERROR);
  EXPECT_EQ(Get(ATTRIBUTE_TABLE_NAME).bytes, "T");
  EXPECT_EQ(db_.Close(), RC_OK);
}

}  // namespace
}  // namespace qx::test
