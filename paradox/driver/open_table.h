// An open table with its current record. Records and fields count from 0 here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "paradox/driver/converter.h"
#include "paradox/driver/engine_calls.h"
#include "paradox/driver/status_frame.h"
#include "paradox/driver/table_lock.h"
#include "paradox/engine/engine.h"
#include "support/kit/host_memory.h"

namespace qx::paradox {

struct PdxField {
  ByteView In(ByteView record) const { return record.subspan(offset, size); }
  ByteSpan In(ByteSpan record) const { return record.subspan(offset, size); }

  std::string_view name;  // In the database's code page.
  int index = 0;
  uint16_t offset = 0;
  uint16_t size = 0;
  uint8_t type = 0;    // One of types.h, in its key form for a key; 0 if it is of no known kind.
  uint16_t width = 0;  // As the catalog tells it.
  bool is_key = false;
};

// A record that is being put together. The table knows nothing of it until it is flushed.
struct PendingRecord {
  ByteSpan bytes;
  bool is_new = false;
  bool is_dirty = false;
};

enum class OpenFor : uint8_t {
  kReading,    // It can be changed too, unless it is read-only.
  kChanging,   // A read-only table gives PdxStatus::kReadOnlyTable.
  kInserting,  // A read-only table gives PdxStatus::kAccessDenied.
};

// It must be destroyed during a call, and then closes the table without a word.
class PdxOpenTable {
 public:
  explicit PdxOpenTable(const HostServices& host) : fields_(host), record_(host), pending_(host) {}
  PdxOpenTable(const PdxOpenTable&) = delete;
  PdxOpenTable& operator=(const PdxOpenTable&) = delete;
  ~PdxOpenTable() { CloseHandles(); }

  bool PdxOpenTableRecord(PdxStatusFrame& frame, const TableSite& site, OpenFor purpose);

  // Does nothing if the table is closed. The changes to a table that is not shared are on the disk
  // only once this has succeeded.
  bool PdxCloseTableRecord(PdxStatusFrame& frame);

  // For a table that is changed again and again: instead of closing it, this may keep it with its
  // files set aside (see PxSetAsideKeyedTable), which is the same to the disk and to other users.
  bool SetAside(PdxStatusFrame& frame);

  // Takes up the table that was set aside if it is the site's, or else closes it and opens the
  // site's table as PdxOpenTableRecord does.
  bool TakeUpOrOpen(PdxStatusFrame& frame, const TableSite& site, OpenFor purpose);

  bool is_open() const { return data_ != nullptr; }

  // All that follows needs the table to be open.

  std::string_view path() const { return PxGetTablePath(data_); }
  PxTableHandle* handle() const { return data_; }
  int32_t record_count() const { return record_count_; }
  std::span<const PdxField> fields() const { return fields_; }
  ByteView record() const { return record_; }

  // Null, with the reason in the frame, if the item names no field or one of no known kind.
  const PdxField* FieldOf(PdxStatusFrame& frame, const SelectItem& item, Converter converter) const;

  // Null if no field has this name, whatever the case of its ASCII letters.
  const PdxField* FindField(std::string_view name) const;

  bool CheckKind(PdxStatusFrame& frame, const PdxField& field) const;
  bool CheckWritable(PdxStatusFrame& frame) const;

  bool PdxReadRecordAt(PdxStatusFrame& frame, int32_t number);

  // A blank record, and a copy of the current one. Only one can be pending at a time.
  PendingRecord PdxNewRecord();
  PendingRecord EditCurrentRecord();

  // Inserts a new record or replaces the current one. A failure changes nothing.
  bool PdxFlushRecord(PdxStatusFrame& frame, const PendingRecord& pending);

  // There must be a current record, and afterwards there is none.
  bool PdxDeleteCurrentRecord(PdxStatusFrame& frame);

 private:
  static constexpr int32_t kNoRecord = -1;

  bool OpenIfFlawless(const TableSite& site, OpenFor purpose);
  bool CheckAndOpen(PdxStatusFrame& frame, const TableSite& site, OpenFor purpose);
  PxResultCode PdxOpenEngineTable(const TableSite& site, bool is_keyed, int data_buffers,
                                  int index_buffers);
  void ReadShape(PdxStatusFrame& frame);
  PxResultCode Write(const PendingRecord& pending);
  PxResultCode CloseHandles();
  void ReleaseShape(PdxStatusFrame& frame);

  PxTableHandle* data_ = nullptr;
  PxIndexHandle* index_ = nullptr;  // Null for a heap table.
  bool is_read_only_ = false;
  int32_t record_count_ = 0;
  int32_t current_ = kNoRecord;
  HostArray<PdxField> fields_;
  HostArray<std::byte> record_;
  HostArray<std::byte> pending_;
};

// A table that a query or a catalog scan reads, and that other users cannot change meanwhile.
class HeldTable {
 public:
  explicit HeldTable(const HostServices& host) : lock_(host), table_(host) {}

  // After a failure nothing is held.
  bool Open(PdxStatusFrame& frame, const TableSite& site, OpenFor purpose);
  bool Close(PdxStatusFrame& frame);

  PdxOpenTable& operator*() { return table_; }
  PdxOpenTable* operator->() { return &table_; }

 private:
  TableLock lock_;
  PdxOpenTable table_;
};

}  // namespace qx::paradox
