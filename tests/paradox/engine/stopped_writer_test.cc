// A writer killed at each of its writes and commits in turn; then another writer goes on with the
// table, and the files are read back with the checker that shares no code with the engine.

#include <csignal>
#include <optional>
#include <set>

#include "platform/faults.h"
#include "tests/paradox/engine/engine_test.h"

namespace qx::paradox {
namespace {

using platform::FileOperation;

// Kills this process just before its nth write or commit of any file.
class KillAt : public platform::FaultInjector {
 public:
  explicit KillAt(int n) : n_(n), previous_(platform::SetFaultInjector(this)) {}
  KillAt(const KillAt&) = delete;
  KillAt& operator=(const KillAt&) = delete;
  ~KillAt() override { platform::SetFaultInjector(previous_); }

 private:
  platform::Status Before(FileOperation operation, std::string_view) override {
    if ((operation == FileOperation::kWrite || operation == FileOperation::kSync) &&
        ++count_ == n_) {
      std::raise(SIGKILL);
    }
    return platform::kOk;
  }
  uint64_t TakeSpace(uint64_t wanted) override { return wanted; }

  int n_;
  int count_ = 0;
  platform::FaultInjector* previous_;
};

double IdOf(const Record& record) { return PxDecodeNumber(AsBytes(record)).value_or(-1); }

struct Change {
  const char* what;
  int mode;
  TableKind kind;
  int committed;                 // Rows 1 to this are in the table before.
  std::vector<double> inserted;  // The writer inserts these,
  std::vector<double> deleted;   // deletes these,
  std::vector<double> updated;   // and gives these another name, all in one session.
};

class StoppedWriter : public EngineTest {
 protected:
  // Runs the change with a kill at each write and commit in turn, and after each kill inserts
  // `later` more rows. Every committed row that the change did not touch must then be there, and
  // every later one; a touched row may be there as it was before or after; nothing else may be.
  void Sweep(const Change& change, int later) {
    MakeTable(change.kind, kWide, change.committed);
    if (change.mode == kPxShared) {
      ASSERT_EQ(Start("LATER"), PXE_OK);
    }
    const auto before = Snapshot();
    int killed = 0;
    for (int n = 1;; ++n) {
      for (const auto& [name, contents] : before) directory_.Write(name, contents);
      const int exit_code = test::RunInChild([&] {
        if (change.mode == kPxShared) {
          PxExitEngine();
          ASSERT_EQ(Start("WRITER"), PXE_OK);
        }
        Table table(path_, change.mode);
        ASSERT_EQ(table.open_code(), PXE_OK);
        const KillAt kill(n);
        for (const double id : change.inserted) ASSERT_EQ(table.Add(Row(kWide, id)), PXE_OK);
        for (const double id : change.deleted) ASSERT_EQ(Remove(table, id), PXE_OK);
        for (const double id : change.updated) ASSERT_EQ(Rename(table, id), PXE_OK);
        ASSERT_EQ(table.Close(), PXE_OK);
      });
      if (exit_code == 0) break;
      ASSERT_EQ(exit_code, test::kSignalExitBase + SIGKILL) << change.what << " at " << n;
      ++killed;
      {
        Table table(path_, change.mode);
        ASSERT_EQ(table.open_code(), PXE_OK) << change.what << " at " << n;
        for (int i = 0; i < later; ++i) {
          ASSERT_EQ(table.Add(Row(kWide, 1000 + i)), PXE_OK) << change.what << " at " << n;
        }
        ASSERT_EQ(table.Close(), PXE_OK);
      }
      ExpectFound(change, later, n);
    }
    EXPECT_GT(killed, 2) << change.what;
  }

  PxResultCode Remove(Table& table, double id) {
    if (table.index() != nullptr)
      return PxDeleteKeyedRecord(table.index(), AsBytes(Row(kWide, id)));
    Records records = table.All();
    for (size_t i = 0; i < records.size(); ++i) {
      if (IdOf(records[i]) == id)
        return PxDeleteHeapRecord(table.data(), static_cast<int32_t>(i + 1));
    }
    return PXE_NOT_FOUND;
  }

  PxResultCode Rename(Table& table, double id) {
    if (table.index() != nullptr) {
      return PxUpdateKeyedRecord(table.index(), AsBytes(Row(kWide, id, "renamed")));
    }
    Records records = table.All();
    for (size_t i = 0; i < records.size(); ++i) {
      if (IdOf(records[i]) == id) {
        return PxUpdateHeapRecord(table.data(), static_cast<int32_t>(i + 1),
                                  AsBytes(Row(kWide, id, "renamed")));
      }
    }
    return PXE_NOT_FOUND;
  }

  void ExpectFound(const Change& change, int later, int n) {
    const test::TableReport report = test::CheckTable(db_file_);
    EXPECT_EQ(report.problem, "") << change.what << " at " << n;
    std::set<double> touched(change.inserted.begin(), change.inserted.end());
    touched.insert(change.deleted.begin(), change.deleted.end());
    touched.insert(change.updated.begin(), change.updated.end());
    std::multiset<double> found;
    for (const Record& record : report.records) {
      const double id = IdOf(record);
      found.insert(id);
      const bool renamed = record == Row(kWide, id, "renamed");
      const bool as_before = record == Row(kWide, id);
      EXPECT_TRUE(as_before || (renamed && touched.contains(id)))
          << change.what << " at " << n << ": row " << id;
    }
    for (int id = 1; id <= change.committed; ++id) {
      const size_t expected = touched.contains(id) ? found.count(id) : 1;
      EXPECT_EQ(found.count(id), expected) << change.what << " at " << n << ": row " << id;
      EXPECT_LE(found.count(id), 1U) << change.what << " at " << n << ": row " << id;
    }
    for (int i = 0; i < later; ++i) {
      EXPECT_EQ(found.count(1000 + i), 1U) << change.what << " at " << n << ": later row " << i;
    }
    for (const double id : found) {
      const bool known = (id >= 1 && id <= change.committed) || touched.contains(id) ||
                         (id >= 1000 && id < 1000 + later);
      EXPECT_TRUE(known) << change.what << " at " << n << ": row " << id;
      EXPECT_LE(found.count(id), 1U) << change.what << " at " << n << ": row " << id;
    }
  }
};

// Three records a block: 9 rows fill blocks 1 to 3.
const Change kChanges[] = {
    {"an insert that splits a block", kPxShared, kKeyed, 9, {4.5}, {}, {}},
    {"an insert at the end", kPxShared, kKeyed, 8, {9}, {}, {}},
    {"a delete that empties a block", kPxShared, kKeyed, 7, {}, {7}, {}},
    {"a delete that empties the first block", kPxShared, kKeyed, 4, {}, {1, 2, 3}, {}},
    {"an update", kPxShared, kKeyed, 9, {}, {}, {5}},
    {"an append that adds a block", kPxShared, kHeap, 9, {10}, {}, {}},
    {"a heap delete that empties a block", kPxShared, kHeap, 7, {}, {7}, {}},
    {"an exclusive session",
     kPxExclusive,
     kKeyed,
     30,
     {4.5, 10.5, 30.5, 0.5, 17.5, 18.5, 19.5, 2.5, 2.25, 2.75},
     {7, 8, 9, 22, 23, 24},
     {12, 29}},
    {"an exclusive heap session",
     kPxExclusive,
     kHeap,
     20,
     {21, 22, 23, 24, 25, 26, 27},
     {4, 5, 6},
     {11}},
};

TEST_F(StoppedWriter, LosesNoCommittedRowAtAnyWriteOrCommit) {
  for (const Change& change : kChanges) {
    Sweep(change, /*later=*/30);
    PxExitEngine();
  }
}

}  // namespace
}  // namespace qx::paradox
