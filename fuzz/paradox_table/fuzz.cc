// Opens, reads and changes a table whose .DB, .PX and .MB files are arbitrary bytes. The first byte
// of the input picks the sound table to start from.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "paradox/engine/codecs.h"
#include "paradox/engine/engine.h"
#include "tests/common/files.h"
#include "tests/paradox/fixtures/engine_host.h"
#include "tests/paradox/fixtures/foreign_files.h"
#include "tests/paradox/fixtures/fuzz_files.h"

namespace qx::paradox {
namespace {

constexpr std::array<const char*, 3> kFileNames = {"T.DB", "T.PX", "T.MB"};
using Files = std::array<Bytes, kFileNames.size()>;

// With blocks of 1 KB, three records or entries fill one.
constexpr PxFieldSpec kFields[] = {{"ID", "N"}, {"CODE", "A255"}, {"BORN", "D"}, {"NOTE", "M20"}};
// The fields take 8 + 255 + 4 + 30 bytes. Three records need 891 bytes and a fourth would make
// 1188, more than a block of 1 KB. Changing kFields means changing this too.
constexpr size_t kRecordSize = 297;
// The 20 bytes of M20 that hold the start of the text, and 10 more that refer to the memo file.
constexpr size_t kMemoFieldSize = 30;
constexpr int kRowCount = 24;
constexpr char kPassword[] = "secret";

// The last one is no sample but their number, used as the array's size and as the divisor that
// picks one.
enum Sample { kHeap, kKeyed, kProtected, kSampleCount };

Files MakeSample(const test::ScratchDirectory& directory, Sample sample) {
  const std::string path = directory.dos("T");
  // Set before the table is created, so that the protected sample also differs from the others in
  // its sort order.
  PxSortSelector = sample == kProtected ? kPxSortIntl : kPxSortAscii;
  PxCreateKeyedTable(path, kFields, 2, kPxVersion40);
  test::SetBlockKilobytes(directory.native("T.DB"), 1);
  test::SetBlockKilobytes(directory.native("T.PX"), 1);
  test::MemoFileBuilder memo;
  const std::array<uint32_t, 3> references = {0, memo.AddSharedBlock("text"),
                                              memo.AddOwnBlock("text")};
  memo.Save(directory.native("T.MB"));

  PxIndexHandle* index = PxOpenKeyedTable(path, kPxExclusive, 0, 0);
  Bytes record(kRecordSize);
  for (int id = 0; id < kRowCount + 12; ++id) {
    PxEncodeNumber(id, record);
    // The memo is the last field. The references take turns by id: 0 has none, 1 the shared block,
    // 2 the block of its own, and 3 starts again.
    test::SetBlobField(ByteSpan(record).last(kMemoFieldSize), "text", references[id % 3]);
    if (PxInsertKeyedRecord(index, record) != PXE_OK) std::abort();
  }
  // Ids 24 to 35 go again, which leaves kRowCount records.
  for (int id = kRowCount; id < kRowCount + 12; ++id) {  // This fills the free lists.
    PxEncodeNumber(id, record);
    PxDeleteKeyedRecord(index, record);
  }
  PxCloseKeyedTable(index);
  if (sample == kProtected) PxProtectTable(path, kPassword);
  // The heap sample is made as a keyed table like the others, and this patch to T.DB is what sets
  // it apart.
  if (sample == kHeap) test::Patch(directory.native("T.DB"), 4, 2);

  Files files;
  for (size_t i = 0; i < files.size(); ++i) {
    files[i] = test::ReadFileBytes(directory.native(kFileNames[i]));
  }
  return files;
}

// Asks the engine for the fields until it refuses a number, because the file may by now describe
// other fields than kFields. The offsets and sizes it gives must lie within the record, as subspan
// does not check them. PxReadBlob is tried on every field, whatever its type.
void DecodeFields(PxTableHandle* table, ByteView record) {
  std::array<std::byte, 600> value = {};
  PxFieldInfo info;
  for (int number = 1; PxGetFieldInfo(table, number, info) == PXE_OK; ++number) {
    const ByteView field = record.subspan(info.offset, info.size);
    if (info.type == 'N') PxDecodeNumber(field);
    if (info.type == 'S') PxDecodeShort(field);
    if (info.type == 'D') PxDecodeDate(field);
    uint32_t count = 0;
    PxReadBlob(table, number, record, 1, value, count);
  }
}

void UseHeapTable(PxTableHandle* table) {
  // The size comes from the opened table, not from kRecordSize, since the input may have changed
  // it.
  Bytes record(PxGetRecordSize(table));
  for (int step = 1; step <= kRowCount; ++step) {
    // Jumps about the table: 7, 14, 21, 28, 4 and so on. As the divisor is above kRowCount, some
    // numbers lie past the sample's last record.
    if (PxReadHeapRecord(table, step * 7 % 31, record) == PXE_OK) DecodeFields(table, record);
    PxAppendHeapRecord(table, record);
    PxUpdateHeapRecord(table, step, record);
    PxDeleteHeapRecord(table, 1);
    // Counts down from 23 to 0, so the last step asks for a record before the first.
    PxDeleteHeapRecord(table, kRowCount - step);
  }
  PxCloseHeapTable(table);
}

void UseKeyedTable(PxIndexHandle* index) {
  PxTableHandle* table = PxGetDataTable(index);
  Bytes record(PxGetRecordSize(table));
  while (PxNextKeyedRecord(index, record) == PXE_OK) DecodeFields(table, record);

  for (int step = 0; step < 8; ++step) {
    // Reads records 1, 8, 15, 22, 5, 12, 19 and 2, so that the changes fall in different blocks.
    PxReadKeyedRecord(index, step * 7 % kRowCount + 1, record);
    PxUpdateKeyedRecord(index, record);
    // Byte 8 is the first of CODE, just after the number in ID, so the insertion gets a record
    // unlike the one just read. In a shorter record the last byte is changed instead: byte 4 of 5.
    record[std::min<size_t>(record.size() - 1, sizeof(double))] ^= std::byte{'a'};
    PxInsertKeyedRecord(index, record);
  }
  // There are 48 rounds for 24 records and at most 8 inserted ones, so a sound table is emptied
  // and the deletions go on beyond that. At first every third round takes record 9, later ones
  // always the first.
  for (int step = 0; step < 2 * kRowCount; ++step) {
    PxReadKeyedRecord(index, step % 3 == 0 && step < kRowCount ? 9 : 1, record);
    PxDeleteKeyedRecord(index, record);
    PxNextKeyedRecord(index, record);
  }
  // After a sound table has been emptied, this inserts into one without records.
  PxInsertKeyedRecord(index, record);
  PxCloseKeyedTable(index);
}

void Run(ByteView bytes) {
  test::EngineHost host;
  static const test::ScratchDirectory directory;
  // The three are made one after another in the same directory, each read into memory before the
  // next overwrites its files.
  static const std::array<Files, kSampleCount> kSamples = {MakeSample(directory, kHeap),
                                                           MakeSample(directory, kKeyed),
                                                           MakeSample(directory, kProtected)};

  ByteReader input(bytes);
  const int choice = input.Le<uint8_t>();
  // The remainder picks the sample: 0 is the heap, 1 the keyed and 2 the protected one. Values
  // from 0xF0 up also try to remove the password below, and set it if that is refused.
  Files files = kSamples[choice % kSampleCount];
  test::ApplyFuzzInput(input, files);
  for (size_t i = 0; i < files.size(); ++i)
    test::WriteFile(directory.native(kFileNames[i]), files[i]);

  const std::string path = directory.dos("T");
  PxSetPassword(kPassword);
  PxGetTableFlags(path);
  PxReadSortOrder(path + ".PX");
  if (choice >= 0xF0 && PxUnprotectTable(path, kPassword) != PXE_OK)
    PxProtectTable(path, kPassword);
  // UseKeyedTable closes the table before it is opened again as a heap, so the second pass works
  // on what the first has left. A null handle means that the engine refused the files, which is a
  // valid outcome.
  if (PxIndexHandle* index = PxOpenKeyedTable(path, kPxExclusive, 0, 0)) UseKeyedTable(index);
  if (PxTableHandle* table = PxOpenHeapTable(path, kPxAnyType, 0)) UseHeapTable(table);
  if (!host.Problems().empty()) std::abort();
}

}  // namespace
}  // namespace qx::paradox

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::paradox::Run(std::as_bytes(std::span(data, size)));
  return 0;
}
