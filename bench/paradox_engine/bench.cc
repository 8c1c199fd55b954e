// How the table engine's costs grow with a keyed table: 1,000,000 records against 10,000. Both
// tables are loaded in random order.
//
// The tables have the buffers that the driver asks for. The time goes into reading and writing
// blocks, so an index that outgrows its buffers costs a random operation one transfer more.

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bench/harness/compare.h"
#include "paradox/engine/codecs.h"
#include "paradox/engine/engine.h"
#include "quarrix/host_services.h"
#include "tests/common/files.h"

namespace qx::paradox {
namespace {

using bench::Require;

constexpr int kBatch = 1000;
constexpr int kRounds = 30;
constexpr PxFieldSpec kFields[] = {
    {"ID", "N"}, {"NAME", "A24"}, {"QTY", "S"}, {"PRICE", "N"}, {"BORN", "D"}};
// 8 bytes for each N, 24 for the name, 2 for S and 4 for D.
constexpr size_t kRecordSize = 46;

// Counts for the whole process, across all open tables. A table's own share has to be worked out
// as a difference.
size_t bytes_lent = 0;
size_t most_bytes_lent = 0;

void* Lend(uint32_t size) {
  bytes_lent += size;
  most_bytes_lent = std::max(most_bytes_lent, bytes_lent);
  return std::malloc(size);
}

int16_t TakeBack(void* block, uint32_t size) {
  // Relies on getting the size that Lend was given for the block. With another size the count
  // would drift, and being unsigned it could wrap.
  bytes_lent -= size;
  std::free(block);
  return 1;
}

template <typename Work>
double SecondsPerItem(Work batch) {
  const auto start = std::chrono::steady_clock::now();
  batch();
  // The result is for one item, so a batch must do exactly kBatch of them.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kBatch;
}

class KeyedTable {
 public:
  KeyedTable(const std::string& path, int size) : size_(size) {
    Require(PxCreateKeyedTable(path, kFields, 1, kPxVersion35) == PXE_OK, "create");
    // Brings the peak down to what is lent right now and remembers that level. When the large
    // table is built the small one is still open, and its buffers are subtracted: with 100 KB lent
    // before and a peak of 220 KB, the new table counts 120 KB.
    const size_t lent_to_others = most_bytes_lent = bytes_lent;
    index_ = PxOpenKeyedTable(path, kPxExclusive, 2, kPxAmpleIndexBuffers);
    Require(index_ != nullptr, "open");
    Change(PxInsertKeyedRecord, RandomKeys(size));
    peak_memory_ = most_bytes_lent - lent_to_others;
  }
  KeyedTable(const KeyedTable&) = delete;
  KeyedTable& operator=(const KeyedTable&) = delete;
  ~KeyedTable() { Require(PxCloseKeyedTable(index_) == PXE_OK, "close"); }

  double peak_kilobytes() const { return static_cast<double>(peak_memory_) / 1024; }

  // Each of these times one batch, and leaves the table with the records that it had.

  double InsertAnywhere() { return InsertAndRemove(RandomKeys(kBatch)); }

  double InsertAtEnd() {
    std::vector<double> keys;
    // The table's own keys lie below 1, so 1 to 1,000 come after all of them, in ascending order.
    for (int i = 1; i <= kBatch; ++i) keys.push_back(i);
    return InsertAndRemove(keys);
  }

  double ReachAnyRecord() {
    return SecondsPerItem([&] {
      for (int i = 0; i < kBatch; ++i) {
        // Record numbers start at 1. With 10,000 records, a draw of 25,000 leaves 5,000 and reads
        // record 5,001.
        const auto number = static_cast<int32_t>(random_() % size_ + 1);
        Require(PxReadKeyedRecord(index_, number, record_) == PXE_OK, "read");
      }
    });
  }

 private:
  // Between 0 and 1.
  std::vector<double> RandomKeys(int count) {
    std::vector<double> keys(count);
    // A key drawn twice would make the insert fail, which 53 random bits make very unlikely. The
    // generator has its default seed, so every run of the program uses the same keys.
    for (double& key : keys) key = std::generate_canonical<double, 53>(random_);
    return keys;
  }

  // Inserting and deleting have the same signature, so one loop serves both. The key is the first
  // field and is encoded at the start of the record; the other fields are left as they are.
  void Change(PxResultCode change(PxIndexHandle*, ByteView), const std::vector<double>& keys) {
    for (const double key : keys) {
      PxEncodeNumber(key, record_);
      Require(change(index_, record_) == PXE_OK, "change");
    }
  }

  double InsertAndRemove(const std::vector<double>& keys) {
    const double seconds = SecondsPerItem([&] { Change(PxInsertKeyedRecord, keys); });
    // Not timed. It brings the table back to size_ records, which the next batch and the choice of
    // record numbers depend on.
    Change(PxDeleteKeyedRecord, keys);
    return seconds;
  }

  int size_;
  PxIndexHandle* index_ = nullptr;
  Bytes record_ = Bytes(kRecordSize);
  std::mt19937_64 random_;
  size_t peak_memory_ = 0;
};

void CompareSizes(std::string_view what, KeyedTable& large, KeyedTable& small,
                  double (KeyedTable::*batch)()) {
  double best_large = std::numeric_limits<double>::max();
  double best_small = best_large;
  for (int round = 0; round < kRounds; ++round) {
    // The two sizes alternate and the lowest time of each counts, so a passing load on the machine
    // weighs little on the ratio.
    best_large = std::min(best_large, (large.*batch)());
    best_small = std::min(best_small, (small.*batch)());
  }
  bench::Report(what, "s", {"1,000,000", best_large}, {"10,000", best_small}, bench::AtMost(2));
}

void CompareTables() {
  const test::ScratchDirectory directory;
  // Both tables stay open to the end of the function, so the rounds can switch between them
  // without opening anything.
  KeyedTable small(directory.dos("SMALL"), 10'000);
  KeyedTable large(directory.dos("LARGE"), 1'000'000);
  bench::Report("peak memory", "KB", {"1,000,000", large.peak_kilobytes()},
                {"10,000", small.peak_kilobytes()}, bench::AtMost(1.1));
  CompareSizes("insert a key at the end", large, small, &KeyedTable::InsertAtEnd);
  CompareSizes("insert a random key", large, small, &KeyedTable::InsertAnywhere);
  CompareSizes("reach a random record", large, small, &KeyedTable::ReachAnyRecord);
}

void Run() {
  // All other services stay null, so these two are the only ones that the engine can call here.
  HostServices services = {};
  services.AllocFixed = Lend;
  services.FreeFixed = TakeBack;
  // The frame and the services must outlive the tables, which still give memory back when they
  // close. CompareTables closes both before it returns.
  PxStatusFrame frame = {.host = &services};
  PxSetStatusFrame(&frame);
  CompareTables();
}

}  // namespace
}  // namespace qx::paradox

int main() { qx::paradox::Run(); }
