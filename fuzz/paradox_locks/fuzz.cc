// Starts the engine, takes locks and changes a shared table, with arbitrary bytes as PARADOX.NET
// and as the table's lock file. The first byte of the input says which other users are live.

#include <array>
#include <cstdlib>
#include <string>

#include "paradox/engine/engine.h"
#include "platform/file.h"
#include "tests/common/files.h"
#include "tests/paradox/fixtures/engine_host.h"
#include "tests/paradox/fixtures/foreign_files.h"
#include "tests/paradox/fixtures/fuzz_files.h"

namespace qx::paradox {
namespace {

// The order matters: Run lets the input change only the first two, while T.DB is always the
// sample's.
constexpr std::array<const char*, 3> kFileNames = {"PARADOX.NET", "T.LCK", "T.DB"};
using Files = std::array<Bytes, kFileNames.size()>;

constexpr PxFieldSpec kFields[] = {{"ID", "S"}};
// Where Run starts locking PARADOX.NET, with the number of live users as the length of the lock.
constexpr uint32_t kFirstPresenceByte = 5110;

// The files as they are while another user has a position, a lock and a record lock.
Files MakeSample(const test::ScratchDirectory& directory) {
  const std::string path = directory.dos("T");
  PxCreateHeapTable(path, kFields, kPxVersion35);
  PxInitEngine("Other", directory.dos());
  PxTableHandle* table = PxOpenHeapTable(path, kPxShared, 0);
  for (int i = 0; i < 30; ++i) {
    // The two characters fill the single "S" field. Thirty records are enough for Work, which goes
    // up to record 25.
    if (PxAppendHeapRecord(table, AsBytes("id")) != PXE_OK) std::abort();
  }
  PxLockFile(path + ".DB", kPxLock, kPxPreventFullLock, nullptr);
  test::AddRecordLock(directory.native("T.LCK"), 1, "Other", 20);

  Files files;
  // Read before the table is closed and the engine left, while the locks taken above are still
  // held.
  for (size_t i = 0; i < files.size(); ++i) {
    files[i] = test::ReadFileBytes(directory.native(kFileNames[i]));
  }
  PxCloseHeapTable(table);
  PxExitEngine();
  return files;
}

// Results are ignored, because with arbitrary lock files a refusal is as valid as a success. What
// counts is that nothing crashes and that the host has no problems to report afterwards.
void Work(const std::string& path) {
  constexpr std::array<int, 4> kKinds = {kPxWriteLock, kPxPreventWriteLock, kPxFullLock,
                                         kPxPreventFullLock};
  std::string holder;
  for (const int kind : kKinds) PxLockFile(path + ".DB", kPxLock, kind, &holder);

  PxTableHandle* table = PxOpenHeapTable(path, kPxShared, 0);
  std::array<std::byte, 2> record = {};
  PxReadHeapRecord(table, 3, record);
  PxUpdateHeapRecord(table, 25, record);
  PxDeleteHeapRecord(table, 10);
  PxAppendHeapRecord(table, record);
  PxCloseHeapTable(table);

  // Every kind is unlocked, including those that were refused above, so releasing a lock that
  // isn't held is tried too.
  for (const int kind : kKinds) PxLockFile(path + ".DB", kPxUnlock, kind, nullptr);
}

void Run(ByteView bytes) {
  test::EngineHost host;
  PxWaitLimit = {};
  static const test::ScratchDirectory directory;
  // Made once, on the first input, and after `host`, because making it already runs the engine.
  // Each run works on a copy.
  static const Files kSample = MakeSample(directory);

  ByteReader input(bytes);
  const uint32_t live_users = input.Le<uint8_t>();
  Files files = kSample;
  test::ApplyFuzzInput(input, std::span(files).first(2));
  // All three are written anew each time, since the run before has changed them.
  for (size_t i = 0; i < files.size(); ++i)
    test::WriteFile(directory.native(kFileNames[i]), files[i]);

  // Opened with kDenyNone so that the engine can open the file as well. `others` lives to the end
  // of Run, and its lock with it, so the other users stay live while the engine works.
  platform::File others = *platform::File::Open(
      directory.dos("PARADOX.NET"), platform::Access::kRead, platform::Share::kDenyNone);
  others.Lock(kFirstPresenceByte, live_users).IgnoreError();
  // With no live users the engine starts under the name that the sample's traces bear; otherwise
  // it joins as a newcomer.
  if (PxInitEngine(live_users == 0 ? "Other" : "Fuzzer", directory.dos()) == PXE_OK) {
    Work(directory.dos("T"));
    PxExitEngine();
  }
  // Checked after PxExitEngine, so problems met on leaving count too. The abort is what makes the
  // fuzzer keep the input.
  if (!host.Problems().empty()) std::abort();
}

}  // namespace
}  // namespace qx::paradox

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::paradox::Run(std::as_bytes(std::span(data, size)));
  return 0;
}
