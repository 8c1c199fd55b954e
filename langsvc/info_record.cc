// The accessors of a record.

#include "langsvc/info_record.h"

namespace qx::langsvc {
namespace {

// The member pointer picks the field at the call site, so one body serves fields of different
// types. A bad handle or a null output fails before anything is written, and the caller's variable
// keeps its old value.
template <typename T>
TxsStatus GetField(InfoHandle handle, T InfoRecord::*field, T* value) {
  const InfoRecord* record = Resolve(handle);
  if (!record || !value) return TXS_ERR_BAD_ARGUMENT;
  *value = record->*field;
  return TXS_OK;
}

// Stores the value as given. For a pointer field that is the pointer and not what it points to, so
// the caller's text or data must outlive its use through the record.
template <typename T>
TxsStatus SetField(InfoHandle handle, T InfoRecord::*field, T value) {
  InfoRecord* record = Resolve(handle);
  if (!record) return TXS_ERR_BAD_ARGUMENT;
  record->*field = value;
  return TXS_OK;
}

}  // namespace

extern "C" {

TxsStatus TXS_GET_INFO_SIZE(uint16_t* size) {
  if (!size) return TXS_ERR_BAD_ARGUMENT;
  *size = sizeof(InfoRecord);
  return TXS_OK;
}

TxsStatus TXS_GET_INFO_UNKCHAR(InfoHandle handle, const char** text) {
  return GetField(handle, &InfoRecord::unknown_text, text);
}

TxsStatus TXS_GET_INFO_USER_DATA(InfoHandle handle, void** data) {
  return GetField(handle, &InfoRecord::user_data, data);
}

TxsStatus TXS_GET_INFO_CHARSET(InfoHandle handle, CharsetId* charset, OptimizationGroup* group) {
  const InfoRecord* record = Resolve(handle);
  // Both outputs are required; a caller who wants one of them still has to pass the other.
  if (!record || !charset || !group) return TXS_ERR_BAD_ARGUMENT;
  *charset = record->charset;
  *group = record->group;
  return TXS_OK;
}

TxsStatus TXS_GET_INFO_TABLE(InfoHandle handle, TableClass table_class, const T3Table** table) {
  const InfoRecord* record = Resolve(handle);
  if (!record || !table) return TXS_ERR_BAD_ARGUMENT;
  *table = nullptr;
  // The output is already null here, so a bad class leaves null behind, while a bad handle leaves
  // the output untouched.
  if (!IsTableClass(table_class)) return TXS_ERR_BAD_ARGUMENT;
  *table = TableOf(*record, table_class);
  return TXS_OK;
}

TxsStatus TXS_SET_INFO_UNKCHAR(InfoHandle handle, const char* text) {
  return SetField(handle, &InfoRecord::unknown_text, text);
}

TxsStatus TXS_SET_INFO_USER_DATA(InfoHandle handle, void* data) {
  return SetField(handle, &InfoRecord::user_data, data);
}

TxsStatus TXS_SET_INFO_CHARSET(InfoHandle handle, CharsetId charset, uint16_t group) {
  InfoRecord* record = Resolve(handle);
  if (!record) return TXS_ERR_BAD_ARGUMENT;
  record->charset = charset;
  record->group = static_cast<OptimizationGroup>(group);
  return TXS_OK;
}

// A null table is accepted and empties the slot, after which TableOf gives null for that class.
// The class is checked first because SlotOf indexes with it: class 1 lands in slot 2, class 16 in
// slot 4.
TxsStatus TXS_SET_INFO_TABLE(InfoHandle handle, TableClass table_class, const T3Table* table) {
  InfoRecord* record = Resolve(handle);
  if (!record || !IsTableClass(table_class)) return TXS_ERR_BAD_ARGUMENT;
  record->tables[SlotOf(table_class)] = table;
  return TXS_OK;
}

}  // extern "C"
}  // namespace qx::langsvc
