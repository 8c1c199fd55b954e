/*
 * Checks how an INI file in the Windows directory changes the capabilities, types, function names
 * and tracing that the ODBC driver offers. A test writes the file first and opens the database
 * after it, then asks the driver or reads back the statement it built. Without such a file the
 * defaults hold, and the first test pins them down as the base for the others.
 */
#include <gmock/gmock.h>

#include <map>

#include "tests/common/process.h"
#include "tests/common/settings.h"
#include "tests/odbc/fixture.h"

namespace qx::test {
namespace {

using testing::HasSubstr;

class OdbcSettings : public SqliteTest {
 protected:
  // The mark in [config] makes the driver read the file. As `settings` follows directly, a line
  // without a section header of its own, such as "trace=", falls into [config] as well.
  void OpenWith(const std::string& settings) {
    directory_.Write("libsqlite3odbc.INI", "[config]\nQuarrix=yes\n" + settings);
    Open();
  }

  CapabilityBitmap Capabilities() {
    CapabilityBitmap bitmap = {};
    EXPECT_EQ(db_.GetCapabilities(bitmap), RC_OK);
    return bitmap;
  }

  // The same variable is input and output, so the result is what the driver put in place of the
  // type.
  uint8_t Mapped(uint8_t type) {
    EXPECT_EQ(db_.MapType(type, type), RC_OK);
    return type;
  }

  // Needs directory_, which exists by now because the base class is constructed first.
  ScopedWindowsDirectory windows_{directory_.native()};
};

TEST_F(OdbcSettings, WithoutAnyOfOnesOwnThoseOfTheProgramDirectoryHold) {
  Open();
  const CapabilityBitmap bitmap = Capabilities();
  EXPECT_EQ(bitmap.dwords[0], 0xB5E43000);
  // Word 0 covers the groups, and the word at a group's own index covers its items.
  const std::map<int, uint32_t> groups = {
      {CAPABLE_DDL, 0xA0000000},    {CAPABLE_UPDATE, 0x5C400000}, {CAPABLE_QUERY, 0x65A00000},
      {CAPABLE_WHERE, 0xF4000000},  {CAPABLE_LOGIC, 0xFF940000},  {CAPABLE_ARITH, 0xFC000000},
      {CAPABLE_SCALAR, 0x01800000}, {CAPABLE_STMT, 0x88000000},   {CAPABLE_CC, 0xDF000000},
  };
  for (const auto& [group, items] : groups) EXPECT_EQ(bitmap.dwords[group], items) << group;

  ASSERT_EQ(db_.CreateTable("t", {{"n", DOUBLE}}), RC_OK);
  ASSERT_EQ(db_.DeleteWhere("t", host::Apply(OP_LN, "n")), RC_OK);
  std::string text;
  ASSERT_EQ(db_.GetCommandText(text), RC_OK);
  EXPECT_THAT(text, HasSubstr("LN(n)"));
}

TEST_F(OdbcSettings, CapabilitiesChangeUntilTheModuleIsUnloaded) {
  // "delete" works in either case of the value. The key arith_plus in small letters and the value
  // "maybe" have no effect, which is why the arithmetic word keeps its default below.
  OpenWith(
      "[capabilities]\nDDL_TBL_CREATE=delete\nDDL_TBL_DROP=DELETE\nCAPABLE_LOGIC=add\n"
      "MATH_PI=add\narith_plus=delete\nARITH_MINUS=maybe\n");
  CapabilityBitmap bitmap = Capabilities();
  // Against the default 0xB5E43000, bit 0x80000000 is gone, since the DDL group lost both its
  // items, and bit 0x00100000 is new, since the math group got its first.
  EXPECT_EQ(bitmap.dwords[0], 0x35F43000);
  EXPECT_EQ(bitmap.dwords[CAPABLE_DDL], 0u);
  // Adding a whole group turns 0xFF940000 into 0xFFF40000.
  EXPECT_EQ(bitmap.dwords[CAPABLE_LOGIC], 0xFFF40000);
  EXPECT_EQ(bitmap.dwords[CAPABLE_ARITH], 0xFC000000);

  // A file without the mark is not read.
  directory_.Write("libsqlite3odbc.INI", "[capabilities]\nMATH_PI=delete\nMATH_ABS=add\n");
  // Closing just the database keeps the driver loaded, so the earlier settings remain: MATH_PI is
  // still there and MATH_ABS is not.
  ASSERT_EQ(db_.Close(), RC_OK);
  ASSERT_EQ(db_.Open({.name = source_.name()}), RC_OK);
  EXPECT_EQ(Capabilities().dwords[CAPABLE_MATH], CapabilityMask(MATH_PI));

  ASSERT_EQ(db_.Close(), RC_OK);
  // This unloads the module, and the next opening starts from the defaults because the file now
  // lacks the mark.
  ASSERT_EQ(driver_.Close(), RC_OK);
  Open();
  EXPECT_EQ(Capabilities().dwords[0], 0xB5E43000);
}

TEST_F(OdbcSettings, TypesCanBeAddedAndFetchedOtherwise) {
  OpenWith(
      "[types]\nadd=EXTENDED1,EXTENDED2,DOUBLE\nEXTENDED1=SQL_BIGINT\nEXTENDED2=SQL_NONE\n"
      "change=DOUBLE,BPDATE,BOOLEAN,SHORT_INTEGER,VARYING_LMBCS,LONG_INTEGER\nDOUBLE=SQL_C_CHAR\n"
      "BPDATE=SQL_C_CHAR\nBOOLEAN=SQL_C_DEFAULT\nSHORT_INTEGER=SQL_C_DOUBLE\n"
      "VARYING_LMBCS=SQL_C_LONG\n");
  EXPECT_EQ(Mapped(EXTENDED1), FIXED_BYTES);
  // SQL_NONE names no SQL type, so EXTENDED2 is not supported and maps to 0.
  EXPECT_EQ(Mapped(EXTENDED2), 0);
  EXPECT_EQ(Mapped(BPDAYS), BPDAYS);
  std::string name;
  EXPECT_EQ(db_.GetTypeName(EXTENDED1, name), RC_OK);
  EXPECT_EQ(name, "bigint");
  EXPECT_EQ(db_.GetTypeName(FIXED_BYTES + 1, name), RC_BAD_VALUE);

  ASSERT_EQ(db_.ExecuteCommand("CREATE TABLE t (b BIGINT, n DOUBLE, d DATE, y BIT, s SMALLINT, "
                               "c VARCHAR(5))"),
            RC_OK);
  ASSERT_EQ(db_.ExecuteCommand("INSERT INTO t VALUES (-9223372036854775807, -1.23456789e-100, "
                               "'1995-07-04', 1, -7, '12'), (0, 'many', 'some day', 0, 1e9, NULL)"),
            RC_OK);
  host::Query query(db_);
  ASSERT_EQ(query.Open({.from = {"t"}}), RC_OK);
  ASSERT_EQ(query.Fetch(), RC_OK);
  EXPECT_EQ(query[0].type(), EXTENDED1);
  // A double could not hold this value: the nearest one is -9223372036854775808.
  EXPECT_EQ(query[0].text(), "-9223372036854775807");
  const auto rest_of_row = [&query] {
    const host::Row row = query.row();
    return Line({row.begin() + 1, row.end()});
  };
  // The date arrives as a day number. '12' is a text column fetched as SQL_C_LONG, which spoils
  // that field alone, and the fetch still succeeds.
  EXPECT_EQ(rest_of_row(), "-1.23456789e-100|34884|1|-7|status -3");
  ASSERT_EQ(query.Fetch(), RC_OK);
  // 'many' is no number, 'some day' is no date and 1e9 does not fit a short integer. Each gets an
  // error status, whereas a real null stays null.
  EXPECT_EQ(rest_of_row(), "status -3|status -3|0|status -3|null");

  ASSERT_EQ(query.Describe({DOUBLE}), RC_OK);
  // The column is still delivered as bytes although a DOUBLE was asked for.
  EXPECT_EQ(query.columns()[0].delivered_type, FIXED_BYTES);
}

TEST_F(OdbcSettings, AFunctionTakesAnyNewNameButNone) {
  // SIN is listed as changed but given no name, so it keeps its own. The new name for ABS is taken
  // unchecked, even though unicode is quite another function in SQLite.
  OpenWith("[functions]\nchange=ABS,SIN\nABS=unicode\n");
  ASSERT_EQ(db_.CreateTable("t", {{"n", DOUBLE}}), RC_OK);
  ASSERT_EQ(db_.DeleteWhere("t", host::Apply(OP_ABS, host::Apply(OP_SIN, "n"))), RC_OK);
  std::string text;
  ASSERT_EQ(db_.GetCommandText(text), RC_OK);
  EXPECT_THAT(text, HasSubstr("unicode(SIN(n))"));
}

TEST_F(OdbcSettings, TheManagerTracesToADosPath) {
  // Tracing stays on for the whole process.
  EXPECT_EQ(RunInChild([this] {
              OpenWith("trace=" + directory_.dos("trace.log") + '\n');
              EXPECT_EQ(db_.ExecuteCommand("SELECT 'traced'"), RC_OK);
            }),
            0);
  // The child has ended by now, so its trace is complete on disk.
  EXPECT_THAT(directory_.Read("trace.log"), HasSubstr("SELECT 'traced'"));
}

}  // namespace
}  // namespace qx::test
