// Reading and changing the head of a table that is not open.

#include <algorithm>
#include <array>

#include "paradox/engine/engine.h"
#include "paradox/engine/file_io.h"
#include "paradox/engine/file_names.h"
#include "paradox/engine/header.h"
#include "paradox/engine/sort_order.h"
#include "paradox/engine/table_locks.h"
#include "platform/file_system.h"

namespace qx::paradox {
namespace {

// A file must have this much for its sort order to be read, and for its head to be changed.
constexpr size_t kSortOrderHeadSize = 50;
constexpr size_t kChangeableHeadSize = 64;

PxResultCode PeekAtHead(std::string_view file_name, ByteSpan bytes) {
  PX_TRY_ASSIGN(const OpenedFile opened, OpenAsPermitted(file_name, kPxShared));
  return PxReadAt(opened.file, 0, bytes, PXE_BAD_FILE);
}

int FlagsOf(ByteView table_head) {
  const bool keyed = ByteAt(table_head, head::kFileType) == kKeyedTableType;
  int flags = keyed ? kPxTableKeyed : kPxTableHeap;
  if (ProtectionOf(table_head).is_set()) flags |= kPxTableProtected;
  if (ByteAt(table_head, head::kWriteProtected) != 0) flags |= kPxTableWriteProtected;
  return flags;
}

// Lets `change` work on the start of a table's head, and commits what it makes of it. Answers
// whether that was anything new.
template <typename Change>
PxResult<bool> ChangeHead(std::string_view path, Change change) {
  PX_TRY_ASSIGN(const std::string file_name, FileNameOf(path, kTableExtension));
  PX_TRY_ASSIGN(File file, PxOpenFile(file_name, kPxExclusive));
  std::array<std::byte, kChangeableHeadSize> before = {};
  PX_TRY(PxReadAt(file, 0, before, PXE_BAD_FILE));
  if (!IsTableHead(before)) return PXE_BAD_FILE;

  auto after = before;
  PX_TRY(change(after));
  if (after == before) return false;
  PX_TRY(PxWriteAt(file, 0, after));
  PX_TRY(PxCommitFile(file));
  PX_TRY(PxCloseFile(file));
  return true;
}

PxResultCode MakeHeapHead(ByteSpan table_head) {
  const bool is_heap = ByteAt(table_head, head::kFileType) == kHeapTableType;
  if (is_heap && ByteAt(table_head, head::kKeyCount) == 0) return PXE_OK;
  if (ByteAt(table_head, head::kWriteProtected) != 0) return PXE_WRITE_PROTECTED;
  WriteLe<uint8_t>(table_head, head::kFileType, kHeapTableType);
  WriteLe<uint16_t>(table_head, head::kKeyCount, 0);
  return PXE_OK;
}

// The head changes first, since a keyed table without its index could not be opened after a crash.
// If the index then cannot be deleted, the table gets its key back.
PxResultCode DropIndex(std::string_view path) {
  PX_TRY_ASSIGN(const std::string index_name, FileNameOf(path, kIndexExtension));
  Bytes keyed_head;
  const auto take_key = [&](ByteSpan table_head) {
    keyed_head.assign(table_head.begin(), table_head.end());
    return MakeHeapHead(table_head);
  };
  PX_TRY_ASSIGN(const bool was_keyed, ChangeHead(path, take_key));
  if (!was_keyed) return PXE_OK;

  const platform::Status deleted = platform::DeleteFile(index_name);
  if (deleted.ok() || !PxFileExists(index_name)) return PXE_OK;
  const auto restore_key = [&](ByteSpan table_head) {
    std::ranges::copy(keyed_head, table_head.begin());
    return PXE_OK;
  };
  PX_TRY(ChangeHead(path, restore_key).code());
  return CodeOf(deleted);
}

template <typename Work>
PxResultCode UnderFullLock(std::string_view path, Work work) {
  return Guarded([&] {
    const int answer = PxLockTableFile(path, kTableExtension, kPxLock, kPxFullLock);
    if (answer > 0) return PXE_TABLE_LOCKED;
    // There are no other users, or the caller has the lock and means to keep it.
    if (answer == PXE_NOT_STARTED) return work();
    PX_TRY(static_cast<PxResultCode>(answer));

    const PxResultCode code = Guarded(work);
    const int released = PxLockTableFile(path, kTableExtension, kPxUnlock, kPxFullLock);
    return FirstFailure(code, static_cast<PxResultCode>(released));
  });
}

}  // namespace

int PxGetTableFlags(std::string_view path) {
  return Guarded([&]() -> int {
    PX_TRY_ASSIGN(const std::string file_name, FileNameOf(path, kTableExtension));
    std::array<std::byte, head::kSizeWithProtection> table_head = {};
    PX_TRY(PeekAtHead(file_name, table_head));
    if (!IsTableHead(table_head)) return PXE_BAD_FILE;
    return FlagsOf(table_head);
  });
}

int PxReadSortOrder(std::string_view file_name) {
  return Guarded([&]() -> int {
    std::array<std::byte, kSortOrderHeadSize> start = {};
    PX_TRY(PeekAtHead(file_name, start));
    return SortOrderOf(ByteAt(start, head::kSortOrder));
  });
}

PxResultCode PxSetWriteProtect(std::string_view path, bool on) {
  const auto set_flag = [on](ByteSpan table_head) {
    const bool is_on = ByteAt(table_head, head::kWriteProtected) != 0;
    if (is_on != on) WriteLe<uint8_t>(table_head, head::kWriteProtected, on ? 1 : 0);
    return PXE_OK;
  };
  return UnderFullLock(path, [&] { return ChangeHead(path, set_flag).code(); });
}

PxResultCode PxDropPrimaryIndex(std::string_view path) {
  return UnderFullLock(path, [&] { return DropIndex(path); });
}

}  // namespace qx::paradox
