/*
 * Builds predictable rows, puts heap and keyed tables behind one interface and supplies the
 * fixture of the engine tests. Table chooses its engine calls by whether index_ is set, so one
 * test body can run on either kind. The fixture makes tables through the engine and hands their
 * files to a separate checker. OtherUser runs steps in a child process, in strict turns with the
 * test.
 */
#include "tests/paradox/engine/engine_test.h"

#include <utility>

namespace qx::paradox {

// Whatever lies between the number and the name stays zero. A kWide record has 620 bytes, so its
// name starts at 600.
Record Row(const Shape& shape, double id, std::string_view name) {
  constexpr size_t kNameSize = 20;
  Record record(shape.record_size, '\0');
  PxEncodeNumber(id, Writable(record));
  PxCopyPadded(name, Writable(record).last(kNameSize));
  return record;
}

Records Rows(const Shape& shape, int first_id, int last_id) {
  Records records;
  for (int id = first_id; id <= last_id; ++id) records.push_back(Row(shape, id));
  return records;
}

uint32_t NumberAt(std::string_view bytes, size_t offset, size_t width) {
  return static_cast<uint32_t>(ReadLeUnsigned(AsBytes(bytes), offset, width));
}

// A heap open refused with PXE_WRONG_MODE leads to a keyed open. The code is copied at once, since
// the next open may overwrite the global.
Table::Table(std::string_view path, int mode) {
  data_ = PxOpenHeapTable(path, mode, 1);
  if (data_ == nullptr && PxLastOpenCode == PXE_WRONG_MODE) {
    index_ = PxOpenKeyedTable(path, mode, 1, 1);
    if (index_ != nullptr) data_ = PxGetDataTable(index_);
  }
  if (data_ == nullptr) open_code_ = PxLastOpenCode;
}

PxResultCode Table::Add(const Record& record) {
  return index_ != nullptr ? PxInsertKeyedRecord(index_, AsBytes(record))
                           : PxAppendHeapRecord(data_, AsBytes(record));
}

PxResultCode Table::Read(int32_t number, Record& record) {
  record.resize(std::max(PxGetRecordSize(data_), 0));
  return index_ != nullptr ? PxReadKeyedRecord(index_, number, Writable(record))
                           : PxReadHeapRecord(data_, number, Writable(record));
}

// The members are cleared before the call, so the destructor cannot close a handle twice. The data
// handle of a keyed table came from its index and is not closed separately.
PxResultCode Table::Close() {
  PxTableHandle* data = std::exchange(data_, nullptr);
  PxIndexHandle* index = std::exchange(index_, nullptr);
  return index != nullptr ? PxCloseKeyedTable(index) : PxCloseHeapTable(data);
}

Record Table::Next() {
  Record record(PxGetRecordSize(data_), '\0');
  const PxResultCode code = PxNextKeyedRecord(index_, Writable(record));
  return code == PXE_OK ? record : std::to_string(code);
}

PxResultCode Table::ReadAll(Records& records) {
  // A failed open leaves data_ null, so its code is returned before the handle is used. Records
  // read before a later failure stay in the output.
  PX_TRY(open_code_);
  int32_t count = 0;
  PX_TRY(PxGetRecordCount(data_, count));
  if (index_ != nullptr) PX_TRY(PxRewindKeyedTable(index_));
  Record record(PxGetRecordSize(data_), '\0');
  for (int32_t number = 1; number <= count; ++number) {
    PX_TRY(index_ != nullptr ? PxNextKeyedRecord(index_, Writable(record)) : Read(number, record));
    records.push_back(record);
  }
  return PXE_OK;
}

Records Table::All() {
  Records records;
  EXPECT_EQ(ReadAll(records), PXE_OK);
  return records;
}

// These are globals, so a value set by one test, such as a short PxWaitLimit, would carry over to
// the next.
EngineTest::EngineTest() {
  PxSortSelector = kPxSortAscii;
  PxWaitLimit = std::chrono::seconds(5);
  PxSetPassword(nullptr);
}

EngineTest::~EngineTest() {
  PxExitEngine();
  EXPECT_EQ(host_.Problems(), "");
}

void EngineTest::MakeTable(TableKind kind, const Shape& shape, int count) {
  ASSERT_EQ(kind == kKeyed ? PxCreateKeyedTable(path_, shape.fields, shape.key_count, kPxVersion35)
                           : PxCreateHeapTable(path_, shape.fields, kPxVersion35),
            PXE_OK);
  Table table(path_);
  for (const Record& record : Rows(shape, 1, count)) ASSERT_EQ(table.Add(record), PXE_OK);
  ASSERT_EQ(table.Close(), PXE_OK);
}

test::TableReport EngineTest::ExpectOnDisk(const Records& records) const {
  test::TableReport report = test::CheckTable(db_file_);
  EXPECT_EQ(report.problem, "");
  EXPECT_EQ(report.records.size(), records.size());
  // Compared inside EXPECT_TRUE so that a failure does not print long binary records.
  EXPECT_TRUE(report.records == records);
  return report;
}

std::map<std::string, std::string> EngineTest::Snapshot() const {
  std::map<std::string, std::string> files;
  for (const std::string& name : directory_.Names()) files[name] = directory_.Read(name);
  return files;
}

int EngineTest::Lock(int kind, std::string* holder) const {
  return PxLockFile(path_ + ".DB", kPxLock, kind, holder);
}

int EngineTest::Unlock(int kind) const {
  return PxLockFile(path_ + ".DB", kPxUnlock, kind, nullptr);
}

// The child registers on its first turn, so users are numbered by their first steps, not by
// construction. After its last step it waits again, which keeps the process alive, and its locks
// in force, until it is released or killed.
EngineTest::OtherUser::OtherUser(const EngineTest& test, const std::string& name,
                                 const Steps& steps)
    : process_([&](const test::Rendezvous& parent) {
        for (const auto& step : steps) {
          ASSERT_TRUE(parent.Await());
          if (&step == &steps.front()) {
            ASSERT_EQ(test.Start(name), PXE_OK);
          }
          step();
          // Returning without the signal makes the parent's Await fail, which brings the failure
          // into the test.
          if (HasFailure()) return;
          parent.Signal();
        }
        parent.Await();
      }) {}

void EngineTest::OtherUser::Step() {
  process_.Signal();
  EXPECT_TRUE(process_.Await()) << "the other user failed";
}

}  // namespace qx::paradox
