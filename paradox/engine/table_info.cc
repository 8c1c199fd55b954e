// What can be asked about an open table.

#include "paradox/engine/codecs.h"
#include "paradox/engine/engine.h"
#include "paradox/engine/handles.h"
#include "paradox/engine/sort_order.h"
#include "paradox/engine/table_access.h"

namespace qx::paradox {

int PxGetRecordSize(const PxTableHandle* table) {
  if (!IsOpen(table)) return PXE_BAD_HANDLE;
  return table->record_size();
}

int PxGetFieldCount(const PxTableHandle* table) {
  if (!IsOpen(table)) return PXE_BAD_HANDLE;
  return static_cast<int>(table->fields.size());
}

int PxGetKeyFieldCount(const PxIndexHandle* index) {
  if (!IsOpen(index)) return PXE_BAD_HANDLE;
  return index->table->key_count;
}

int PxGetSortOrder(const PxTableHandle* table) {
  if (!IsOpen(table)) return PXE_BAD_HANDLE;
  return SortOrderOf(table->sort_order);
}

bool PxIsWritable(const PxTableHandle* table) { return IsOpen(table) && !table->read_only; }

std::string_view PxGetTablePath(const PxTableHandle* table) {
  if (!IsOpen(table)) return {};
  return table->path;
}

PxResultCode PxGetFieldInfo(const PxTableHandle* table, int field_number, PxFieldInfo& info) {
  if (!IsOpen(table)) return PXE_BAD_HANDLE;
  const TableField* field = table->FindField(field_number);
  if (field == nullptr) return PXE_BAD_ARGUMENT;
  info.offset = field->offset;
  info.name = PaddedText(field->name);
  if (field->type == nullptr) return PXE_CORRUPT;
  info.type = field->type->letter;
  info.size = field->size;
  return PXE_OK;
}

PxResultCode PxGetRecordCount(PxTableHandle* table, int32_t& count) {
  if (!IsOpen(table)) return PXE_BAD_HANDLE;
  return WithAccess(*table, [&](TableAccess&) {
    count = table->record_count();
    return PXE_OK;
  });
}

}  // namespace qx::paradox
