/*
 * Generates whole statements through the ODBC and Informix dialects and compares them letter by
 * letter, blanks included. The fixture's Sql gives a generator its buffer and returns what was
 * written there, or "code N" when the generator refuses. Tables, columns and values are built in
 * request_ and passed on as references, so request_ and the argument objects have to live until
 * the statement is made.
 */
#include <vector>

#include "quarrix/driver.h"
#include "tests/sqlgen/fixture.h"

namespace qx::sqlgen {
namespace {

using namespace host;

class Statements : public GeneratorTest {
 protected:
  std::string Create(const Dialect& dialect, const std::vector<NewColumn>& columns,
                     std::string_view options = "") {
    return Sql([&](auto buffer) {
      return GenCreateTable(dialect, *request_.Ref("t"),
                            {CountWord(columns.size()), request_.Definitions(columns)},
                            request_.OptionalText(options), buffer);
    });
  }

  // Goes through Informix. The column is the existing one and the definition its new form; a drop
  // passes an empty definition, since the column alone names what goes.
  std::string Alter(int16_t action, const char* column, const NewColumn& new_column) {
    const SelectItem item = {0, ITEM_COLUMN_NAME, {request_.Text(column)}};
    ColumnDefinition definition = request_.Definition(new_column);
    return Sql([&](auto buffer) {
      return GenAlterTable(informix_, *request_.Ref("t"), &item, action, &definition, buffer);
    });
  }

  std::string Drop(ObjectKind kind, const Table& object, size_t capacity = 100) {
    return Sql([&](auto buffer) { return GenDrop(odbc_, kind, *request_.Ref(object), buffer); },
               capacity);
  }
};

TEST_F(Statements, SelectHasEveryClause) {
  const Select select = {
      .from = {{"emp", "hr", "e"}},
      .columns = {"dept", Apply(OP_COUNT_STAR)},
      .distinct = true,
      .where = IsNull("pay"),
      .group_by = {"dept"},
      .having = Parameter(1),
      .order_by = {{ColumnNumber(2), false}, {"dept"}},
      .for_update = {"pay", "dept"},
  };
  // The dialects differ at the end alone: ODBC names the columns to update, Informix stops after
  // FOR UPDATE. The false beside column 2 asks for descending order.
  const std::string head =
      "SELECT DISTINCT dept, COUNT(*) FROM hr.emp e WHERE pay IS NULL  GROUP BY  dept HAVING ? "
      "ORDER BY 2 DESC, dept FOR UPDATE ";
  EXPECT_EQ(Query(odbc_, select), head + "OF pay, dept");
  EXPECT_EQ(Query(informix_, select), head);
}

TEST_F(Statements, ColumnsAreQualifiedWhereSeveralTablesAreInSight) {
  // An alias replaces the table's name, an owner stays before it, and NO_TABLE leaves a column
  // bare even among several tables.
  EXPECT_EQ(Query(odbc_, {.from = {{"a", "", "x"}, {"b", "q"}},
                          .columns = {"id", Column("id", 1), Column("k", NO_TABLE)}}),
            "SELECT  x.id, q.b.id, k FROM a x, q.b");

  const auto exists = [](Select select) { return Apply(OP_EXISTS, Nested(std::move(select))); };
  const Select outer = {.from = {"a"}, .columns = {"id"}};
  Select correlated = outer;
  // Inside the inner query table 0 is the outer a, so both sides need a table name to tell the two
  // id columns apart.
  correlated.where = exists({.from = {"b"}, .where = Equal(Column("id", 0), "id")});
  EXPECT_EQ(Query(informix_, correlated),
            "SELECT id FROM a WHERE EXISTS(SELECT b.* FROM b WHERE a.id =b.id)");

  Select joined = outer;
  // k comes after the subquery and is bare again, since b and c are out of sight by then.
  joined.where = And(exists({.from = {"b", "c"}, .columns = {"id"}}), "k");
  EXPECT_EQ(Query(odbc_, joined), "SELECT id FROM a WHERE (EXISTS(SELECT b.id FROM b, c))  AND k");
}

TEST_F(Statements, RowChanges) {
  const TableRef& table = *request_.Ref({"emp", "", "e"});
  const ChangeArguments change = request_.Change(
      {{"name", Value::Text("x")}, {"pay", Value::Double(1.5)}}, Equal("id", Parameter(1)));
  const Assignments set = {change.columns, change.values};
  const auto update = [&](RowChoice rows) {
    return Sql([&](auto out) { return GenUpdate(odbc_, table, change.items, set, rows, out); });
  };
  // The alias e is written when there is a condition, and left out when a cursor chooses the row
  // or nothing does.
  EXPECT_EQ(update({change.condition}), "UPDATE emp e SET name = 'x', pay = 1.5 WHERE id =?");
  EXPECT_EQ(update({request_.null()}), "UPDATE emp SET name = 'x', pay = 1.5");
  EXPECT_EQ(update({request_.null(), "C1"}),
            "UPDATE emp SET name = 'x', pay = 1.5 WHERE CURRENT OF C1");
  EXPECT_EQ(Sql([&](auto out) { return GenInsert(odbc_, table, change.items, set, out); }),
            "INSERT INTO emp (name, pay) VALUES ( 'x', 1.5)");

  const QueryDescription& source = *request_.Query({.from = {"old"}}).description;
  EXPECT_EQ(Sql([&](auto out) {
              return GenInsertQuery(odbc_, table, change.items, change.columns, source, out);
            }),
            "INSERT INTO emp e (name, pay) SELECT * FROM old");
}

TEST_F(Statements, DbaseNamesAreRaisedInPlaceAndTakeTheirHints) {
  const OdbTableHint tag = {"byname"};
  // Hints belong to tables by position: the first goes to cust, the second to ord, where it stands
  // between name and alias. The file list is split at its blanks, however many there are.
  const OdbTableHint file = {" a.ndx  b.ndx", OdbTableHint::Kind::kIndexFile, 2, 1};
  const OdbTableHint* const hints[] = {&tag, &file};
  const OdbcDialect dbase =
      Odbc({.upper_case_names = true, .directory = "C:\\data\\", .hints = hints});
  EXPECT_EQ(Query(dbase, {.from = {"C:\\data\\cust", {"C:\\data\\ord", "", "o"}},
                          .columns = {Column("caf\x82", NO_TABLE)}}),
            "SELECT CAF\xC9 FROM C:\\DATA\\CUST (/byname), C:\\DATA\\ORD (a.ndx/USE, b.ndx) o");
  EXPECT_EQ(Query(dbase, {.from = {"C:\\data\\..\\x"}}), "code 7");

  // The name is raised in the caller's own array and keeps its length, 12 bytes before and after.
  // Bytes are not judged one by one: the first a is raised, but the z after \x10\x82 is left.
  char name[] = "a\x01\x82\x06\xE7\x10\x82z\x98\xE1\xEC\x06";
  OdbUpperName(name);
  EXPECT_STREQ(name, "A\x01\x90\x06\xE7\x10\x82z\x98\xE1\xED\x06");
}

TEST_F(Statements, OdbcColumnDefinitions) {
  // SCALE=3 is taken out of the options and joins the length as (8,3), while DEFAULT 0 is copied
  // behind the type. A length of 0 writes no brackets.
  EXPECT_EQ(Create(odbc_,
                   {{"a", FIXED_LMBCS, 20, 0, true},
                    {"b", PACKED_DECIMAL, 12, 2},
                    {"c", DOUBLE, 8, 0, false, "SCALE=3"},
                    {"d", DOUBLE, 0, 0, false, "DEFAULT 0"}},
                   "STRICT"),
            "CREATE TABLE t(a CHAR(20) NOT NULL , b DECIMAL(12,2), c FLOAT(8,3), d FLOAT DEFAULT 0)"
            " STRICT");
  EXPECT_EQ(Create(odbc_, {{"a", DOUBLE, 8, 0, false, "SCALE=1234567890"}}), "code 6");
  // The test connection has no name for BOOLEAN, so the column cannot be written.
  EXPECT_EQ(Create(odbc_, {{"a", BOOLEAN}}), "code 8");
  EXPECT_EQ(Create(odbc_, {{"", DOUBLE}}), "code 7");
  EXPECT_EQ(Create(odbc_, {{"a", FIXED_LMBCS, -10000}}), "code 15");
}

TEST_F(Statements, InformixColumnDefinitions) {
  EXPECT_EQ(
      Create(informix_,
             {{"id", LONG_INTEGER, 0, 0, true}, {"amt", PACKED_DECIMAL, 12, 3}, {"d", BPDATE}}),
      "CREATE TABLE t(id INTEGER NOT NULL , amt DECIMAL(12, 3), d DATE)");
  // MONEY without a scale gets 2, and DECIMAL with 255 gets none. Text before the comma is the
  // qualifier; without one INTERVAL falls back to YEAR TO MONTH.
  EXPECT_EQ(Create(informix_, {{"a", EXTENDED3, 9},
                               {"b", PACKED_DECIMAL, 9, 255},
                               {"c", EXTENDED4, 0, 0, false, "year to day,unique"},
                               {"d", EXTENDED5, 0, 0, false, "unique"},
                               {"e", VARYING_LMBCS, 5}}),
            "CREATE TABLE t(a MONEY(9, 2), b DECIMAL(9), c DATETIME YEAR TO DAY UNIQUE, "
            "d INTERVAL YEAR TO MONTH  unique, e VARCHAR(5))");
  const InformixDialect se(TestConnection(host_.services()), InformixDialect::kStandardEngine);
  EXPECT_EQ(Create(se, {{"e", VARYING_LMBCS, 5}}), "CREATE TABLE t(e CHAR(5))");
  EXPECT_EQ(Create(se, {{"a", FIXED_LMBCS, -10000}}), "code 13");
}

TEST_F(Statements, AlteringNamesTheTableAndTheColumnOnce) {
  EXPECT_EQ(Alter(ALTER_ADD, "", {"n", BPDATE}), "ALTER TABLE t ADD (n DATE)");
  EXPECT_EQ(Alter(ALTER_DROP, "c", {}), "ALTER TABLE t DROP (c)");
  EXPECT_EQ(Alter(ALTER_MODIFY, "c", {"c", BPDATE}), "ALTER TABLE t MODIFY(c DATE)");
  // An empty new name keeps the old one.
  EXPECT_EQ(Alter(ALTER_MODIFY, "c", {"", BPDATE}), "ALTER TABLE t MODIFY(c DATE)");
  EXPECT_EQ(Alter(ALTER_RENAME, "c", {"n"}), "RENAME COLUMN t.c TO n");
  // A column that already carries its table, as u.c does, is not given t as well.
  EXPECT_EQ(Alter(ALTER_RENAME, "u.c", {"n"}), "RENAME COLUMN u.c TO n");
  EXPECT_EQ(Alter(5, "c", {"n"}), "code 2");
}

TEST_F(Statements, IndexesSynonymsAndViews) {
  const TableRef& table = *request_.Ref("t");
  const QueryArguments query =
      request_.Query({.from = {"t"}, .columns = {"a"}, .order_by = {{"a", false}, {"b"}}});
  const HostRef name = request_.Text("n");
  // The index takes its columns and directions from the ordering of a query; false writes DESC,
  // and ascending order is left unsaid.
  const IndexRequest index = {name, true, query.description->items, query.order_by,
                              query.directions};
  EXPECT_EQ(Sql([&](auto out) { return GenCreateIndex(informix_, table, index, out); }),
            "CREATE UNIQUE INDEX n ON t(a DESC, b)");
  EXPECT_EQ(Sql([&](auto out) { return GenCreateSynonym(informix_, name, table, out); }),
            "CREATE SYNONYM n FOR t");
  EXPECT_EQ(Sql([&](auto out) {
              return GenCreateView(informix_, *request_.Ref("v"),
                                   {1, request_.Definitions({{"x", BPDATE}})}, *query.description,
                                   true, out);
            }),
            "CREATE VIEW v(x) AS SELECT a FROM t WITH CHECK OPTION");
}

TEST_F(Statements, DropFitsItsBufferExactlyOrFails) {
  const std::string text = "DROP INDEX q.i";
  // The statement has 14 characters and needs a 15th byte for the closing zero; with 14 it is
  // refused rather than cut.
  EXPECT_EQ(Drop(ObjectKind::kIndex, {"i", "q"}, text.size() + 1), text);
  EXPECT_EQ(Drop(ObjectKind::kIndex, {"i", "q"}, text.size()), "code 4");
  EXPECT_EQ(Drop(ObjectKind::kPublicSynonym, {"s", "q"}), "DROP PUBLIC SYNONYM s");
  EXPECT_EQ(Drop(ObjectKind::kTable, "x; DROP TABLE t"), "code 7");
  EXPECT_EQ(Drop(ObjectKind::kView, ""), "code 7");
  // 6 is no kind that the generator knows.
  EXPECT_EQ(Drop(ObjectKind{6}, "t"), "code 10");
}

}  // namespace
}  // namespace qx::sqlgen
