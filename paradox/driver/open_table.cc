/*
 * Opens a table through the engine, and reads and changes its records one at a time. An open first
 * goes the quick way, and only if that does not do are the files checked and the open repeated;
 * then the fields and record buffers are set up. For a keyed table data_ is got from index_, so
 * CloseHandles closes just the index. Reads fill record_, and changes are put together in pending_
 * and reach the table in PdxFlushRecord. current_ tells which record the reads stand on, and is
 * reset whenever that is no longer certain. HeldTable puts a read lock around all this.
 */
#include "paradox/driver/open_table.h"

#include <algorithm>
#include <string>
#include <utility>

#include "paradox/driver/block_kinds.h"
#include "paradox/driver/names.h"
#include "paradox/driver/table_files.h"
#include "paradox/driver/types.h"

namespace qx::paradox {
namespace {

constexpr int kDataBuffers = 2;
constexpr int kIndexBuffersForOneRow = 8;
// For a second try, when the host is short of memory.
constexpr int kFewDataBuffers = 1;
constexpr int kFewIndexBuffers = 4;
constexpr uint16_t kLongFieldWidth = 240;

// An insert goes down the index once, and closes the table again.
int IndexBuffersFor(OpenFor purpose) {
  return purpose == OpenFor::kInserting ? kIndexBuffersForOneRow : kPxAmpleIndexBuffers;
}

uint8_t TypeOfLetter(char letter) {
  for (const FieldKind& kind : kFieldKinds) {
    if (kind.letters.find(letter) != std::string_view::npos) return kind.type;
  }
  return 0;
}

PdxField DescribeField(const PxTableHandle* table, int index, bool is_key) {
  PxFieldInfo info;
  // A field of unknown type fails only the calls that need it.
  const uint8_t type =
      PxGetFieldInfo(table, index + 1, info) == PXE_OK ? TypeOfLetter(info.type) : 0;
  // An unknown type stays 0 for a key as well, so that CheckKind still finds it.
  return {.name = info.name,
          .index = index,
          .offset = info.offset,
          .size = info.size,
          .type = is_key && type != 0 ? AsKeyType(type) : type,
          .width = IsLongType(type) ? kLongFieldWidth : info.size,
          .is_key = is_key};
}

// The engine has one password for the whole module, so each open brings its own.
bool PdxApplyPassword(PdxStatusFrame& frame, const std::string& password) {
  // This must come before the engine opens the table. An empty password is passed as null, not as
  // an empty text.
  return PxSetPassword(password.empty() ? nullptr : password.c_str()) == PXE_OK ||
         frame.Fail(PdxStatus::kBadPassword);
}

}  // namespace

bool PdxOpenTable::PdxOpenTableRecord(PdxStatusFrame& frame, const TableSite& site,
                                      OpenFor purpose) {
  if (!PdxApplyPassword(frame, site.password)) return false;
  // A failure of the quick way is not told. The longer way starts with a clear frame and finds the
  // reason itself.
  if (!OpenIfFlawless(site, purpose)) {
    frame.Clear();
    if (!CheckAndOpen(frame, site, purpose)) return false;
  }
  // Without its shape the table is of no use, so it is closed again, and is_open() then gives
  // false.
  if (!frame.Attempt([&] { ReadShape(frame); })) CloseHandles();
  return is_open();
}

// The checks of the files cost more than the open itself, and have nothing to find in a table that
// opens for writing.
bool PdxOpenTable::OpenIfFlawless(const TableSite& site, OpenFor purpose) {
  const auto open = [&](bool is_keyed) {
    return PdxOpenEngineTable(site, is_keyed, kDataBuffers, IndexBuffersFor(purpose));
  };
  // Whether the table has a key is not known yet. It is tried as a keyed one, and PXE_WRONG_MODE
  // leads to a second try as a heap table.
  if (open(/*is_keyed=*/true) == PXE_WRONG_MODE) open(/*is_keyed=*/false);
  is_read_only_ = !PxIsWritable(data_);
  // Even a table that the engine has opened is given up here if it cannot be written or its sort
  // order comes back negative. CheckAndOpen then decides about it.
  if (is_read_only_ || PxGetSortOrder(data_) < 0) CloseHandles();
  return is_open();
}

bool PdxOpenTable::CheckAndOpen(PdxStatusFrame& frame, const TableSite& site, OpenFor purpose) {
  std::optional<int> flags = PdxCheckTableFiles(frame, site);
  is_read_only_ = !flags;
  if (is_read_only_) {
    // Denied access is what marks a table as read-only. An insert keeps that status, a change gets
    // kReadOnlyTable instead, and reading goes on with the flags that the engine gives.
    if (frame.status() != PdxStatus::kAccessDenied || purpose == OpenFor::kInserting) return false;
    frame.Clear();
    if (purpose == OpenFor::kChanging) return frame.Fail(PdxStatus::kReadOnlyTable, site.path);
    flags = PxGetTableFlags(site.path);
    // The number may be an error code instead of flags, so it is checked before its bits are used.
    if (!PdxMapEngineCode(frame, *flags, site.path)) return false;
  }
  const bool is_keyed = (*flags & kPxTableKeyed) != 0;
  if (!PdxCheckSortOrders(frame, site, is_keyed)) return false;

  PxResultCode code = PdxOpenEngineTable(site, is_keyed, kDataBuffers, IndexBuffersFor(purpose));
  // For an insert, the second try asks for 1 data buffer and 4 index buffers instead of 2 and 8.
  if (code == PXE_NO_MEMORY) {
    frame.Clear();
    code = PdxOpenEngineTable(site, is_keyed, kFewDataBuffers, kFewIndexBuffers);
  }
  return PdxMapEngineCode(frame, code, site.path);
}

PxResultCode PdxOpenTable::PdxOpenEngineTable(const TableSite& site, bool is_keyed,
                                              int data_buffers, int index_buffers) {
  const int mode = site.is_shared ? kPxShared : kPxExclusive;
  if (is_keyed) {
    index_ = PxOpenKeyedTable(site.path, mode, data_buffers, index_buffers);
    // data_ is set only after a successful open, and is_open() goes by it. The table must
    // therefore be closed when this is called, or an old handle would pass for the new one.
    if (index_ != nullptr) data_ = PxGetDataTable(index_);
  } else {
    data_ = PxOpenHeapTable(site.path, mode, data_buffers);
  }
  return is_open() ? PXE_OK : PxLastOpenCode;
}

void PdxOpenTable::ReadShape(PdxStatusFrame& frame) {
  const int key_count = index_ != nullptr ? PxGetKeyFieldCount(index_) : 0;
  fields_ = HostArray<PdxField>(frame.host(), PxGetFieldCount(data_), {}, kTextKind);
  // The key fields come first: with a key of 2 fields, fields 0 and 1 are the key.
  for (int i = 0; i < std::ssize(fields_); ++i) fields_[i] = DescribeField(data_, i, i < key_count);
  record_ = HostArray<std::byte>(frame.host(), PxGetRecordSize(data_), {}, kTextKind);
  pending_ = HostArray<std::byte>(frame.host(), record_.size(), {}, kTextKind);
  current_ = kNoRecord;
  // The count is read once here. Later PdxFlushRecord and PdxDeleteCurrentRecord keep it up to
  // date.
  PdxMapEngineCode(frame, PxGetRecordCount(data_, record_count_), path());
}

bool PdxOpenTable::PdxCloseTableRecord(PdxStatusFrame& frame) {
  if (!is_open()) return true;
  // Copied, because path() asks the handle, which is gone by the time the code is mapped.
  const std::string closed_path(path());
  PdxMapEngineCode(frame, CloseHandles(), closed_path);
  ReleaseShape(frame);
  return frame.ok();
}

bool PdxOpenTable::SetAside(PdxStatusFrame& frame) {
  if (index_ == nullptr) return PdxCloseTableRecord(frame);
  const std::string closed_path(path());
  bool kept = false;
  const PxResultCode code = PxSetAsideKeyedTable(index_, kept);
  // If the engine has not kept the table, both handles are dropped without a close. If it has,
  // they and the fields stay, and the table still counts as open.
  if (!kept) {
    index_ = nullptr;
    data_ = nullptr;
    ReleaseShape(frame);
  }
  return PdxMapEngineCode(frame, code, closed_path);
}

bool PdxOpenTable::TakeUpOrOpen(PdxStatusFrame& frame, const TableSite& site, OpenFor purpose) {
  if (is_open()) {
    // The password must be set before the engine takes up the files. A shared table, a heap table
    // or another path falls through to the close below.
    if (index_ != nullptr && path() == site.path && !site.is_shared &&
        PdxApplyPassword(frame, site.password) && PxTakeUpKeyedTable(index_) == PXE_OK) {
      current_ = kNoRecord;
      return true;
    }
    CloseHandles();
    ReleaseShape(frame);
    // A refused password has put its reason in the frame and ends the call. If the table merely
    // could not be taken up, the frame is still clear and it is opened anew.
    if (!frame.ok()) return false;
  }
  return PdxOpenTableRecord(frame, site, purpose);
}

void PdxOpenTable::ReleaseShape(PdxStatusFrame& frame) {
  frame.Release(fields_);
  frame.Release(record_);
  frame.Release(pending_);
}

PxResultCode PdxOpenTable::CloseHandles() {
  // Both members are emptied whatever the engine answers, so a second call finds nothing to close
  // and gives PXE_OK. The data handle of a keyed table goes with its index and must not be closed
  // by itself.
  PxTableHandle* data = std::exchange(data_, nullptr);
  if (index_ != nullptr) return PxCloseKeyedTable(std::exchange(index_, nullptr));
  return data != nullptr ? PxCloseHeapTable(data) : PXE_OK;
}

// The result points into fields_, and is valid only until the shape is released.
const PdxField* PdxOpenTable::FindField(std::string_view name) const {
  const PdxField* found = std::ranges::find_if(
      fields_, [&](const PdxField& field) { return EqualsIgnoringCase(field.name, name); });
  return found != fields_.end() ? found : nullptr;
}

const PdxField* PdxOpenTable::FieldOf(PdxStatusFrame& frame, const SelectItem& item,
                                      Converter converter) const {
  const PdxField* field = nullptr;
  if (item.kind == ITEM_COLUMN_NAME) {
    const std::optional<std::string> name = ConvertName(
        frame, converter, frame.memory().Lock<const char>(item.ref), kLongestColumnName);
    if (name) field = FindField(*name);
    if (field == nullptr) {
      frame.FailWithLmbcs(PdxStatus::kNoSuchColumnName, frame.memory().Text(item.ref));
    }
  } else if (item.kind != ITEM_COLUMN_NUMBER) {
    frame.Fail(PdxStatus::kBadArgument, "a column must be given by its name or its number");
  } else if (item.number >= 1 && item.number <= std::ssize(fields_)) {
    // The host counts columns from 1, so number 1 is fields_[0].
    field = &fields_[item.number - 1];
  } else {
    frame.Fail(PdxStatus::kNoSuchColumnNumber, std::to_string(item.number));
  }
  return field != nullptr && CheckKind(frame, *field) ? field : nullptr;
}

bool PdxOpenTable::CheckKind(PdxStatusFrame& frame, const PdxField& field) const {
  return field.type != 0 || frame.Fail(PdxStatus::kGeneralFailure,
                                       "column " + std::to_string(field.index + 1) +
                                           " has an unknown type in " + std::string(path()));
}

bool PdxOpenTable::CheckWritable(PdxStatusFrame& frame) const {
  return !is_read_only_ || frame.Fail(PdxStatus::kReadOnlyTable, path());
}

bool PdxOpenTable::PdxReadRecordAt(PdxStatusFrame& frame, int32_t number) {
  PxResultCode code = PXE_OK;
  if (index_ == nullptr) {
    code = PxReadHeapRecord(data_, number + 1, record_);
  } else if (current_ != kNoRecord && number == current_ + 1) {
    code = PxNextKeyedRecord(index_, record_);
  } else {
    code = PxReadKeyedRecord(index_, number + 1, record_);
  }
  // After a failed read record_ can no longer be relied on, so there is no current record.
  current_ = code == PXE_OK ? number : kNoRecord;
  return code == PXE_OK || PdxMapEngineCode(frame, code, path());
}

PendingRecord PdxOpenTable::PdxNewRecord() {
  std::ranges::fill(pending_, std::byte{0});
  // Dirty from the start, so that a new record is inserted even if no field is set. An edited copy
  // is written only once it has been marked dirty.
  return {.bytes = pending_, .is_new = true, .is_dirty = true};
}

PendingRecord PdxOpenTable::EditCurrentRecord() {
  std::ranges::copy(record_, pending_.begin());
  return {.bytes = pending_};
}

PxResultCode PdxOpenTable::Write(const PendingRecord& pending) {
  if (index_ != nullptr) {
    return (pending.is_new ? PxInsertKeyedRecord : PxUpdateKeyedRecord)(index_, pending.bytes);
  }
  // An update of a heap table goes by number and so needs a current record. For a keyed table the
  // engine gets only the bytes.
  return pending.is_new ? PxAppendHeapRecord(data_, pending.bytes)
                        : PxUpdateHeapRecord(data_, current_ + 1, pending.bytes);
}

bool PdxOpenTable::PdxFlushRecord(PdxStatusFrame& frame, const PendingRecord& pending) {
  if (!pending.is_dirty) return true;
  const PxResultCode code = Write(pending);
  if (code == PXE_NOT_FOUND) {
    return frame.Fail(PdxStatus::kGeneralFailure, DescribeEngineCode(code, path()));
  }
  if (!PdxMapEngineCode(frame, code, path())) return false;
  std::ranges::copy(pending.bytes, record_.begin());
  if (pending.is_new) {
    ++record_count_;
    // The new record may have shifted the numbers of those after it, so the next read must go by
    // number and not by a step.
    current_ = kNoRecord;
  }
  return true;
}

bool PdxOpenTable::PdxDeleteCurrentRecord(PdxStatusFrame& frame) {
  if (!CheckWritable(frame)) return false;
  // In a keyed table the record is found by the bytes in record_, which must therefore still be
  // those of the current record.
  const PxResultCode code = index_ != nullptr ? PxDeleteKeyedRecord(index_, record_)
                                              : PxDeleteHeapRecord(data_, current_ + 1);
  if (!PdxMapEngineCode(frame, code, path())) return false;
  --record_count_;
  current_ = kNoRecord;
  return true;
}

bool HeldTable::Open(PdxStatusFrame& frame, const TableSite& site, OpenFor purpose) {
  // The lock is held in a local until the table is open too, so a failure on the way lets go of
  // it.
  TableLock lock(frame.host());
  if (!lock.PdxSetTableLock(frame, site, kLockForReading) ||
      !table_.PdxOpenTableRecord(frame, site, purpose)) {
    return false;
  }
  lock_ = std::move(lock);
  return true;
}

bool HeldTable::Close(PdxStatusFrame& frame) {
  const bool closed = table_.PdxCloseTableRecord(frame);
  // Released only after the close, so that others cannot change the table while it is still open
  // here. The result tells of the close alone.
  lock_.ReleaseSilently();
  return closed;
}

}  // namespace qx::paradox
