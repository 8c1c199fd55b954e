#include "odbc/type_maps.h"

#include <algorithm>
#include <string_view>

namespace qx::odbc {
namespace {

template <typename Code>
struct Named {
  std::string_view name;
  Code code;
};

struct SqlTypeRow {
  std::string_view name;
  SQLSMALLINT code;
  SQLSMALLINT default_c_type;
  uint8_t host_type;
};

struct FetchTypeRow {
  uint8_t host_type;
  SQLSMALLINT c_type;
};

struct Substitute {
  uint8_t extended_type = kNoType;
  uint8_t base_type = kNoType;  // kNoType while the slot is free.
};

#define NAMED(code) #code, code

constexpr Named<uint8_t> kHostTypes[] = {
    {NAMED(BOOLEAN)},        {NAMED(DOUBLE)},        {NAMED(FLOAT)},
    {NAMED(LONG_INTEGER)},   {NAMED(SHORT_INTEGER)}, {NAMED(USHORT_INTEGER)},
    {NAMED(PACKED_DECIMAL)}, {NAMED(VARYING_LMBCS)}, {NAMED(FIXED_LMBCS)},
    {NAMED(VARYING_BYTES)},  {NAMED(FIXED_BYTES)},   {NAMED(BPDATETIME)},
    {NAMED(BPDATE)},         {NAMED(BPTIME)},        {NAMED(BPDAYS)},
    {NAMED(BPSECONDS)},
};

constexpr Named<uint8_t> kExtendedTypes[] = {
    {NAMED(EXTENDED1)}, {NAMED(EXTENDED2)}, {NAMED(EXTENDED3)},
    {NAMED(EXTENDED4)}, {NAMED(EXTENDED5)}, {NAMED(EXTENDED6)},
    {NAMED(EXTENDED7)}, {NAMED(EXTENDED8)}, {NAMED(EXTENDED9)},
};

constexpr Named<SQLSMALLINT> kCTypes[] = {
    {NAMED(SQL_C_CHAR)},   {NAMED(SQL_C_LONG)}, {NAMED(SQL_C_SHORT)},   {NAMED(SQL_C_FLOAT)},
    {NAMED(SQL_C_DOUBLE)}, {NAMED(SQL_C_DATE)}, {NAMED(SQL_C_TIME)},    {NAMED(SQL_C_TIMESTAMP)},
    {NAMED(SQL_C_BINARY)}, {NAMED(SQL_C_BIT)},  {NAMED(SQL_C_TINYINT)}, {NAMED(SQL_C_DEFAULT)},
};

constinit SqlTypeRow OdbSqlTypeMap[] = {
    {NAMED(SQL_CHAR), SQL_C_CHAR, FIXED_LMBCS},
    {NAMED(SQL_DECIMAL), SQL_C_CHAR, PACKED_DECIMAL},
    {NAMED(SQL_NUMERIC), SQL_C_CHAR, PACKED_DECIMAL},
    {NAMED(SQL_INTEGER), SQL_C_LONG, LONG_INTEGER},
    {NAMED(SQL_SMALLINT), SQL_C_SHORT, SHORT_INTEGER},
    {NAMED(SQL_FLOAT), SQL_C_DOUBLE, DOUBLE},
    {NAMED(SQL_REAL), SQL_C_FLOAT, FLOAT},
    {NAMED(SQL_DOUBLE), SQL_C_DOUBLE, DOUBLE},
    {NAMED(SQL_VARCHAR), SQL_C_CHAR, VARYING_LMBCS},
    {NAMED(SQL_LONGVARCHAR), SQL_C_CHAR, VARYING_LMBCS},
    {NAMED(SQL_BINARY), SQL_C_BINARY, FIXED_BYTES},
    {NAMED(SQL_VARBINARY), SQL_C_BINARY, VARYING_BYTES},
    {NAMED(SQL_LONGVARBINARY), SQL_C_BINARY, VARYING_BYTES},
    {NAMED(SQL_BIT), SQL_C_BIT, BOOLEAN},
    {NAMED(SQL_TINYINT), SQL_C_TINYINT, SHORT_INTEGER},
    {NAMED(SQL_BIGINT), SQL_C_CHAR, FIXED_BYTES},
    {NAMED(SQL_DATE), SQL_C_DATE, BPDATE},
    {NAMED(SQL_TIME), SQL_C_TIME, BPTIME},
    {NAMED(SQL_TIMESTAMP), SQL_C_TIMESTAMP, BPDATETIME},
};

#undef NAMED

constinit FetchTypeRow OdbFetchTypeMap[] = {
    {PACKED_DECIMAL, SQL_C_CHAR}, {LONG_INTEGER, SQL_C_LONG},    {USHORT_INTEGER, SQL_C_SHORT},
    {SHORT_INTEGER, SQL_C_SHORT}, {FLOAT, SQL_C_FLOAT},          {DOUBLE, SQL_C_DOUBLE},
    {BOOLEAN, SQL_C_BIT},         {VARYING_LMBCS, SQL_C_CHAR},   {VARYING_BYTES, SQL_C_CHAR},
    {FIXED_LMBCS, SQL_C_BINARY},  {FIXED_BYTES, SQL_C_BINARY},   {BPDATE, SQL_C_DATE},
    {BPTIME, SQL_C_TIME},         {BPDATETIME, SQL_C_TIMESTAMP},
};

constexpr size_t kSubstituteSlots = 10;
constinit Substitute OdbTypeSubstitutes[kSubstituteSlots];

// The first row whose `field` is `key`, or null.
template <typename Row, size_t kCount, typename Field, typename Key>
Row* FindRow(Row (&rows)[kCount], Field field, const Key& key) {
  Row* row = std::ranges::find(rows, key, field);
  return row != std::end(rows) ? row : nullptr;
}

template <typename Row, size_t kCount>
Row* FindNamed(Row (&rows)[kCount], std::string_view name) {
  return FindRow(rows, &Row::name, name);
}

bool IsStandardType(uint8_t type) {
  return FindRow(kHostTypes, &Named<uint8_t>::code, type) != nullptr;
}

void OdbAddTypeSubstitutes(const DriverSettings& settings) {
  for (const DriverSettings::Entry& entry : settings.ListedEntries("types", "add")) {
    const auto* extended = FindNamed(kExtendedTypes, entry.name);
    SqlTypeRow* row = FindNamed(OdbSqlTypeMap, entry.value);
    Substitute* free_slot = FindRow(OdbTypeSubstitutes, &Substitute::base_type, kNoType);
    if (extended == nullptr || row == nullptr || free_slot == nullptr) continue;
    *free_slot = {extended->code, row->host_type};
    row->host_type = extended->code;
  }
}

void OdbChangeFetchTypes(const DriverSettings& settings) {
  for (const DriverSettings::Entry& entry : settings.ListedEntries("types", "change")) {
    const auto* host_type = FindNamed(kHostTypes, entry.name);
    const auto* c_type = FindNamed(kCTypes, entry.value);
    if (host_type == nullptr || c_type == nullptr) continue;
    if (FetchTypeRow* row = FindRow(OdbFetchTypeMap, &FetchTypeRow::host_type, host_type->code)) {
      row->c_type = c_type->code;
    }
  }
}

}  // namespace

int32_t NarrowSqlType(int32_t sql_type) {
  switch (sql_type) {
    case SQL_WCHAR:
      return SQL_CHAR;
    case SQL_WVARCHAR:
      return SQL_VARCHAR;
    case SQL_WLONGVARCHAR:
      return SQL_LONGVARCHAR;
    default:
      return sql_type;
  }
}

uint8_t HostTypeOf(int32_t sql_type) {
  const SqlTypeRow* row = FindRow(OdbSqlTypeMap, &SqlTypeRow::code, NarrowSqlType(sql_type));
  return row != nullptr ? row->host_type : kNoType;
}

std::optional<SQLSMALLINT> FetchTypeOf(uint8_t host_type, SQLSMALLINT sql_type) {
  const FetchTypeRow* fetch = FindRow(OdbFetchTypeMap, &FetchTypeRow::host_type, host_type);
  const SqlTypeRow* sql = FindRow(OdbSqlTypeMap, &SqlTypeRow::code, NarrowSqlType(sql_type));
  if (fetch == nullptr || sql == nullptr) return std::nullopt;
  return fetch->c_type == SQL_C_DEFAULT ? sql->default_c_type : fetch->c_type;
}

uint8_t SubstituteOf(uint8_t extended_type) {
  const Substitute* slot = FindRow(OdbTypeSubstitutes, &Substitute::extended_type, extended_type);
  return slot != nullptr ? slot->base_type : kNoType;
}

// One EXTENDEDn may have replaced another. The chain ends, as each link is an earlier slot.
uint8_t StandardFormOf(uint8_t type) {
  while (type >= FAMILY_EXTENDED) type = SubstituteOf(type);
  return type;
}

void ApplyTypeSettings(const DriverSettings& settings) {
  OdbAddTypeSubstitutes(settings);
  OdbChangeFetchTypes(settings);
}

int16_t OdbMapType(DatabaseObject& /*db*/, int16_t type, uint8_t& mapped) {
  const auto code = static_cast<uint8_t>(type);
  mapped = IsStandardType(code) ? code : SubstituteOf(code);
  return RC_OK;
}

}  // namespace qx::odbc
