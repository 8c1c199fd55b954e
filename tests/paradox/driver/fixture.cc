/*
 * Opens PDXDRV and a database on a scratch directory around each test, and builds the tables that
 * the tests work on. CUST is made and filled through the driver's own calls, NOTES by the engine
 * and a memo file builder. Failures are explained by the message the driver kept last, so a return
 * code has to be checked before another call fails.
 */
#include "tests/paradox/driver/fixture.h"

#include "paradox/engine/codecs.h"
#include "paradox/engine/engine.h"
#include "tests/paradox/fixtures/engine_host.h"
#include "tests/paradox/fixtures/foreign_files.h"

namespace qx::test {

void ParadoxDriver::SetUp() {
  ASSERT_TRUE(Ok(driver_.Open()));
  ASSERT_TRUE(Ok(db_.Open({.name = directory_.dos()})));
}

void ParadoxDriver::TearDown() {
  // The database closes before the driver it was opened from, and the host is asked for problems
  // when both are gone. Tests may have closed either one already.
  EXPECT_TRUE(Ok(db_.Close()));
  EXPECT_TRUE(Ok(driver_.Close()));
  EXPECT_EQ(host_.Problems(), "");
}

testing::AssertionResult ParadoxDriver::Ok(int16_t code) const {
  if (code == RC_OK) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "return code " << code << ": " << Message();
}

void ParadoxDriver::CreateCustomers(const char* table, bool keyed) {
  const uint8_t id_type = keyed ? DOUBLE | kKey : DOUBLE;
  ASSERT_TRUE(Ok(db_.CreateTable(
      table,
      {{"ID", id_type}, {"NAME", VARYING_LMBCS, 20}, {"QTY", SHORT_INTEGER}, {"BORN", BPDATE}})));
}

void ParadoxDriver::Add(double id, const Value& name, const Value& qty, const Value& born) {
  // The record goes to CUST whatever name CreateCustomers was given.
  ASSERT_TRUE(Ok(db_.Insert(
      "CUST", {{"ID", Value::Double(id)}, {"NAME", name}, {"QTY", qty}, {"BORN", born}})));
}

void ParadoxDriver::AddNumbered(int count) {
  for (int id = 0; id < count; ++id) Add(id, Value::Null(), Value::Short(1));
}

// The engine writes this table because the driver refuses to insert into it with
// RC_BAD_FIELD_TYPE.
void ParadoxDriver::CreateNotes(const std::string& memo) {
  using namespace paradox;  // NOLINT(google-build-using-namespace)
  constexpr size_t kNumberSize = 8;
  constexpr size_t kLongFieldSize = 30;
  const EngineHost engine_host;
  const PxFieldSpec fields[] = {{"ID", "N"}, {"NOTE", "M20"}, {"PHOTO", "B20"}};
  ASSERT_EQ(PxCreateHeapTable(directory_.dos("NOTES"), fields, kPxVersion40), PXE_OK);

  // A record is 8 + 2 * 30 = 68 bytes: ID at 0, NOTE at 8 and PHOTO at 38. The second record is
  // copied while the first is still blank, so its memo stays null.
  Bytes with_memo(kNumberSize + 2 * kLongFieldSize);
  Bytes without = with_memo;
  MemoFileBuilder memo_file;
  PxEncodeNumber(1, with_memo);
  SetBlobField(ByteSpan(with_memo).subspan(kNumberSize, kLongFieldSize), memo,
               memo_file.AddOwnBlock(memo));
  PxEncodeNumber(2, without);
  memo_file.Save(directory_.native("NOTES.MB"));

  PxTableHandle* table = PxOpenHeapTable(directory_.dos("NOTES"), kPxExclusive, 2);
  EXPECT_EQ(PxAppendHeapRecord(table, with_memo), PXE_OK);
  EXPECT_EQ(PxAppendHeapRecord(table, without), PXE_OK);
  // The table was opened exclusively, so it has to be closed before the driver can use it.
  EXPECT_EQ(PxCloseHeapTable(table), PXE_OK);
}

Lines ParadoxDriver::Rows(const host::Select& select) {
  std::vector<host::Row> rows;
  EXPECT_TRUE(Ok(host::SelectAll(db_, select, rows)));
  Lines lines;
  for (const host::Row& row : rows) lines.push_back(Line(row));
  return lines;
}

int16_t ParadoxDriver::QueryCode(host::Database& db, const host::Select& select) {
  std::vector<host::Row> rows;
  return host::SelectAll(db, select, rows);
}

}  // namespace qx::test
