// Opening and closing tables.

#include <algorithm>
#include <array>
#include <memory>
#include <utility>

#include "paradox/engine/cipher.h"
#include "paradox/engine/engine.h"
#include "paradox/engine/engine_state.h"
#include "paradox/engine/file_names.h"
#include "paradox/engine/handles.h"
#include "paradox/engine/index_entry.h"
#include "paradox/engine/index_search.h"
#include "paradox/engine/recovery.h"
#include "paradox/engine/table_access.h"

namespace qx::paradox {
namespace {

constexpr int kFewestDataBuffers = 3;
constexpr int kFewestIndexBuffers = 4;
// The header size of most tables, so that one read usually brings the whole header.
constexpr size_t kUsualHeaderSize = 2048;

using OpenTable = std::unique_ptr<PxTableHandle>;
using OpenIndex = std::unique_ptr<PxIndexHandle>;

// The steps of opening a table file, as PxLastLocation tells where the last failed open stopped.
enum OpenStep : int16_t {
  kCheckingMode = 16601,
  kOpeningFile = 16602,
  kSizingHeader = 16603,
  kAllocating = 16604,
  kReadingHead = 16605,
  kCheckingPassword = 16606,
  kCheckingType = 16607,
  kCheckingKindOfFile = 16608,
  kReadingHeader = 16609,
  kTakingFields = 16610,
  kReadingFieldNames = 16612,
  kTakingFieldNames = 16613,
  kAllocatingBuffers = 16614,
};

// Records each step of an open in PxLastLocation, and puts back what was there if the open
// succeeds. A failure, thrown or returned, leaves its step.
class OpenSteps {
 public:
  OpenSteps() : before_(PxLastLocation) {}
  OpenSteps(const OpenSteps&) = delete;
  OpenSteps& operator=(const OpenSteps&) = delete;

  void At(OpenStep step) { PxLastLocation = step; }
  void Succeeded() { PxLastLocation = before_; }

 private:
  int16_t before_;
};

// The key of the block cipher; nothing if the table is not protected.
PxResult<std::optional<uint16_t>> CheckPassword(ByteView table_head) {
  const ProtectionWords words = ProtectionOf(table_head);
  if (!words.is_set()) return std::optional<uint16_t>();
  PxResult<ProtectionWords> derived = PxDeriveKeys(CurrentPassword());
  if (!derived.ok() || *derived != words) return PXE_BAD_PASSWORD;
  return std::optional(words.key);
}

PxResultCode CheckTableType(ByteView table_head, uint8_t expected_type, int mode) {
  const bool accepted =
      (mode & kPxAnyType) != 0 || ByteAt(table_head, head::kFileType) == expected_type;
  return accepted ? PXE_OK : PXE_WRONG_MODE;
}

PxResultCode TakeFields(ByteView header, PxTableHandle& table) {
  PX_TRY(ParseFields(header, table.fields));
  table.is_heap = ByteAt(header, head::kFileType) == kHeapTableType;
  table.key_count = ByteAt(header, head::kKeyCount);
  table.sort_order = ByteAt(header, head::kSortOrder);
  const int fewest_keys = table.is_heap ? 0 : 1;
  const bool keys_fit =
      table.key_count >= fewest_keys && table.key_count <= std::ssize(table.fields);
  return keys_fit ? PXE_OK : PXE_BAD_FILE;
}

PxResult<OpenTable> PxOpenTableFile(std::string_view path, uint8_t expected_type, int mode,
                                    int buffers) {
  OpenSteps steps;
  steps.At(kCheckingMode);
  const bool shared = (mode & ~kPxAnyType) == kPxShared;
  if (shared && StartedEngine() == nullptr) return PXE_WRONG_MODE;
  steps.At(kOpeningFile);
  PX_TRY_ASSIGN(const std::string file_name, FileNameOf(path, kTableExtension));
  PX_TRY_ASSIGN(OpenedFile opened, OpenAsPermitted(file_name, mode));

  steps.At(kReadingHead);
  Bytes header(kUsualHeaderSize);
  PX_TRY_ASSIGN(const size_t count, ReadUpTo(opened.file, 0, header));
  if (count < head::kSizeWithProtection) return DosFailure(kErrnoNone);
  const ByteView table_head = ByteView(header).first(head::kSizeWithProtection);
  steps.At(kSizingHeader);
  PX_TRY(CheckTableHeaderSize(table_head));
  steps.At(kCheckingPassword);
  PX_TRY_ASSIGN(const std::optional<uint16_t> cipher_key, CheckPassword(table_head));
  steps.At(kCheckingKindOfFile);
  if (!IsTableHead(table_head)) return PXE_BAD_FILE;
  steps.At(kCheckingType);
  PX_TRY(CheckTableType(table_head, expected_type, mode));
  steps.At(kCheckingKindOfFile);
  PX_TRY_ASSIGN(const BlockLayout layout, ParseBlockLayout(table_head, Items::kRecords));
  PX_TRY_ASSIGN(const ChainState state, ParseChainState(table_head, layout));
  steps.At(kReadingHeader);
  const size_t descriptors_end = FieldDescriptorsEnd(table_head);
  header.resize(layout.header_size);
  if (count < header.size()) {
    PX_TRY_ASSIGN(const size_t rest, ReadUpTo(opened.file, count, ByteSpan(header).subspan(count)));
    // A file that holds the field descriptors but ends before the header does ends in the names.
    if (count + rest >= descriptors_end) steps.At(kReadingFieldNames);
    if (count + rest < header.size()) return PXE_BAD_FILE;
  }

  // The handle and its fields take their memory first, and the block buffers last, so that a
  // failure to get either says which.
  steps.At(kAllocating);
  auto table = std::make_unique<PxTableHandle>(
      BlockStore(std::move(opened.file), layout, cipher_key), state, /*buffer_count=*/0);
  table->fields.reserve(ByteAt(header, head::kFieldCount));
  table->path = path;
  steps.At(kTakingFields);
  const PxResultCode fields = TakeFields(header, *table);
  if (fields == PXE_BAD_NAME) steps.At(kTakingFieldNames);
  PX_TRY(fields);
  steps.At(kAllocatingBuffers);
  table->blocks.AddBuffers(std::max(buffers, kFewestDataBuffers));
  if (!shared) table->blocks.KeepHead(header);
  steps.Succeeded();
  table->any_type = (mode & kPxAnyType) != 0;
  table->shared = shared;
  table->read_only = opened.read_only || ByteAt(header, head::kWriteProtected) != 0;
  return table;
}

PxResultCode CheckIndexHead(ByteView index_head, const PxTableHandle& table) {
  if (ReadLe<uint16_t>(index_head, head::kHeaderSize) < kSmallestHeaderSize ||
      ByteAt(index_head, head::kFileType) != kPrimaryIndexType) {
    return PXE_BAD_FILE;
  }
  if (ByteAt(index_head, head::kSortOrder) != table.sort_order) return PXE_BAD_INDEX;

  const int key_count = ByteAt(index_head, head::kFieldCount);  // 0 stands for the table's.
  const size_t entry_size = ReadLe<uint16_t>(index_head, head::kItemSize);
  const bool same_key = table.key_count != 0 && (key_count == 0 || key_count == table.key_count) &&
                        entry_size == KeyLength(table) + kEntryWordsSize;
  return same_key ? PXE_OK : PXE_BAD_FILE;
}

PxResult<OpenIndex> PxOpenIndexFile(OpenTable table, int mode, int buffers) {
  PX_TRY_ASSIGN(const std::string file_name, FileNameOf(table->path, kIndexExtension));
  PX_TRY_ASSIGN(OpenedFile opened, OpenAsPermitted(file_name, mode));
  std::array<std::byte, head::kSize> index_head = {};
  PX_TRY(PxReadAt(opened.file, 0, index_head));
  PX_TRY(CheckIndexHead(index_head, *table));
  PX_TRY_ASSIGN(const BlockLayout layout, ParseBlockLayout(index_head, Items::kIndexEntries));
  PX_TRY_ASSIGN(const ChainState state, ParseChainState(index_head, layout));

  auto index = std::make_unique<PxIndexHandle>(
      BlockStore(std::move(opened.file), layout, /*cipher_key=*/std::nullopt), state,
      std::max(buffers, kFewestIndexBuffers));
  index->cursor.key.resize(KeyLength(*table));
  if (!table->shared) index->blocks.KeepHead(index_head);
  table->read_only = table->read_only || opened.read_only;
  table->index = index.get();
  index->table = std::move(table);
  return index;
}

PxResultCode OpenMemoFileIfNeeded(PxTableHandle& table, int mode) {
  const auto is_blob = [](const TableField& field) { return field.is(FieldType::Kind::kBlob); };
  if (std::ranges::any_of(table.fields, is_blob)) {
    PX_TRY_ASSIGN(table.memo, PxOpenMemoFile(table.path, mode));
  }
  return PXE_OK;
}

// Nobody else can have changed a table opened exclusively, so it is looked at once, now. A shared
// one is looked at in its first operation, which holds the lock file. If that fails, the first
// operation tries again, and reports it.
PxResultCode CheckIfExclusive(PxTableHandle& table) {
  if (table.shared) return PXE_OK;
  const PxResultCode code = Guarded([&] { return RecoverIfInterrupted(table); });
  if (code == PXE_NO_MEMORY) return code;
  // Damage is left for the reads to meet; a change meets it before it writes anything.
  table.damaged = IsDamage(code);
  table.needs_check = code != PXE_OK && !table.damaged;
  return PXE_OK;
}

// Runs an open, and gives the caller its handle or PxLastOpenCode its failure.
template <typename Open>
auto HandOver(Open open) {
  auto handle = Guarded(open);
  if (!handle.ok()) PxLastOpenCode = handle.code();
  return handle.ok() ? (*handle).release() : nullptr;
}

// A shared table was written at every change, and what is left in memory may be out of date.
PxResultCode FlushUnlessShared(PxTableHandle& table) {
  return table.shared ? PXE_OK : PxFlushTable(table);
}

// Closes the table's file after `earlier`, which is the first failure of the close so far.
PxResultCode PxCloseTableFile(PxTableHandle& table, PxResultCode earlier) {
  const PxResultCode code = FirstFailure(earlier, table.blocks.Close());
  return table.shared ? FirstFailure(code, LeaveLockFile(table.path)) : code;
}

// Where a failed close of a keyed table stopped, as PxLastLocation tells.
enum CloseStep : int16_t {
  kFlushing = 16615,
  kClosingIndexFile = 16616,
  kClosingTableFile = 16617,
  kLeavingLockFile = 16618,
};

// The index's file is closed, and then the table's, after `flushed`. The first failure is the
// answer, and PxLastLocation gets its step.
PxResultCode PxCloseIndexFiles(PxIndexHandle& index, PxResultCode flushed) {
  PxResultCode first = PXE_OK;
  const auto note = [&](PxResultCode code, CloseStep step) {
    if (code == PXE_OK || first != PXE_OK) return;
    first = code;
    PxLastLocation = step;
  };
  note(flushed, kFlushing);
  note(index.blocks.Close(), kClosingIndexFile);
  PxTableHandle& table = *index.table;
  note(table.blocks.Close(), kClosingTableFile);
  if (table.shared) note(LeaveLockFile(table.path), kLeavingLockFile);
  return first;
}

// The flush writes the table before the index, as every commit does.
PxResultCode PxCloseIndexFile(PxIndexHandle& index) {
  return PxCloseIndexFiles(index, FlushUnlessShared(*index.table));
}

// What a new open would check again, and a kept handle would not: the password, and the memo
// file's own head.
bool CanBeKept(const PxTableHandle& table) {
  return !table.shared && !table.read_only && !table.memo && !table.blocks.is_enciphered();
}

}  // namespace

PxTableHandle* PxOpenHeapTable(std::string_view path, int mode, int data_buffers) {
  return HandOver([&]() -> PxResult<OpenTable> {
    PX_TRY_ASSIGN(OpenTable table, PxOpenTableFile(path, kHeapTableType, mode, data_buffers));
    PX_TRY(CheckIfExclusive(*table));
    PX_TRY(OpenMemoFileIfNeeded(*table, mode));
    return table;
  });
}

PxIndexHandle* PxOpenKeyedTable(std::string_view path, int mode, int data_buffers,
                                int index_buffers) {
  return HandOver([&]() -> PxResult<OpenIndex> {
    PX_TRY_ASSIGN(OpenTable table, PxOpenTableFile(path, kKeyedTableType, mode, data_buffers));
    PX_TRY_ASSIGN(OpenIndex index, PxOpenIndexFile(std::move(table), mode, index_buffers));
    PX_TRY(CheckIfExclusive(*index->table));
    PX_TRY(OpenMemoFileIfNeeded(*index->table, mode));
    return index;
  });
}

PxTableHandle* PxGetDataTable(PxIndexHandle* index) {
  if (IsOpen(index)) return index->table.get();
  PxLastOpenCode = PXE_BAD_HANDLE;
  return nullptr;
}

PxResultCode PxCloseHeapTable(PxTableHandle* table) {
  if (!IsOpen(table)) return PXE_BAD_HANDLE;
  if (table->index != nullptr || !(table->is_heap || table->any_type)) return PXE_WRONG_MODE;
  const OpenTable owner(table);
  return Guarded([&] { return PxCloseTableFile(*table, FlushUnlessShared(*table)); });
}

PxResultCode PxCloseKeyedTable(PxIndexHandle* index) {
  if (!IsOpen(index)) return PXE_BAD_HANDLE;
  const OpenIndex owner(index);
  return Guarded([&] { return PxCloseIndexFile(*index); });
}

PxResultCode PxSetAsideKeyedTable(PxIndexHandle* index, bool& kept) {
  kept = false;
  if (!IsOpen(index)) return PXE_BAD_HANDLE;
  if (!CanBeKept(*index->table)) return PxCloseKeyedTable(index);
  PxTableHandle& table = *index->table;
  const PxResultCode flushed = Guarded([&] { return PxFlushTable(table); });
  if (flushed == PXE_OK && table.blocks.SetAside() == PXE_OK &&
      index->blocks.SetAside() == PXE_OK) {
    kept = true;
    return PXE_OK;
  }
  const OpenIndex owner(index);
  return Guarded([&] { return PxCloseIndexFiles(*index, flushed); });
}

PxResultCode PxTakeUpKeyedTable(PxIndexHandle* index) {
  if (!IsOpen(index)) return PXE_BAD_HANDLE;
  return Guarded([&]() -> PxResultCode {
    BlockFile& table = index->table->blocks;
    PX_TRY(table.TakeUp());
    PX_TRY(index->blocks.TakeUp());
    PX_TRY_ASSIGN(const bool table_is_as_left, table.IsAsKept());
    PX_TRY_ASSIGN(const bool index_is_as_left, index->blocks.IsAsKept());
    if (!table_is_as_left || !index_is_as_left) return PXE_NO_POSITION;
    // The same head may come with other blocks: another program may have put back other records
    // under the same counts and stamp. So the blocks are read again, as a new open would.
    table.ForgetBlocks();
    index->blocks.ForgetBlocks();
    return PXE_OK;
  });
}

}  // namespace qx::paradox
