// What callers can ask about the header of a table or of a directory entry.

#include "langsvc/table.h"

namespace qx::langsvc {
namespace {

TxsStatus CheckQuery(const T3Table* table, const void* answer) {
  if (!table || !answer) return TXS_ERR_BAD_ARGUMENT;
  return IsUsable(table) ? TXS_OK : TXS_ERR_BAD_SIGNATURE;
}

TxsStatus CheckTranslateQuery(const T3Table* table, const void* answer) {
  if (const TxsStatus status = CheckQuery(table, answer); status != TXS_OK) return status;
  return TableHeader(table).table_class() == TABLE_TRANSLATE ? TXS_OK : TXS_ERR_TABLE_MISSING;
}

TxsStatus QueryNumber(const T3Table* table, uint16_t (TableHeader::*field)() const,
                      uint16_t* number) {
  const TxsStatus status = CheckQuery(table, number);
  if (status == TXS_OK) *number = (TableHeader(table).*field)();
  return status;
}

TxsStatus QueryText(const T3Table* table, TextField field, const char** text) {
  const TxsStatus status = CheckQuery(table, text);
  if (status == TXS_OK) *text = TableHeader(table).Text(field).data();
  return status;
}

}  // namespace

extern "C" {

TxsStatus TXS_GET_TABLE_CLASS(const T3Table* table, TableClass* table_class) {
  return QueryNumber(table, &TableHeader::table_class, table_class);
}

TxsStatus TXS_GET_TABLE_CHARSET(const T3Table* table, CharsetId* charset) {
  return QueryNumber(table, &TableHeader::charset, charset);
}

TxsStatus TXS_GET_TABLE_REV(const T3Table* table, uint16_t* revision) {
  return QueryNumber(table, &TableHeader::revision, revision);
}

TxsStatus TXS_GET_TABLE_NAME(const T3Table* table, const char** name) {
  return QueryText(table, header::kName, name);
}

TxsStatus TXS_GET_TABLE_COUNTRIES(const T3Table* table, const char** countries) {
  return QueryText(table, header::kCountries, countries);
}

TxsStatus TXS_GET_TABLE_LANGUAGES(const T3Table* table, const char** languages) {
  return QueryText(table, header::kLanguages, languages);
}

TxsStatus TXS_GET_TABLE_XLATE_CHARSETS(const T3Table* table, CharsetId charsets[2]) {
  if (table && charsets) charsets[0] = charsets[1] = CHARSET_NONE;
  const TxsStatus status = CheckTranslateQuery(table, charsets);
  if (status != TXS_OK) return status;
  charsets[0] = TableHeader(table).charset();
  charsets[1] = TableHeader(table).second_charset();
  return TXS_OK;
}

TxsStatus TXS_GET_TABLE_XLATE_NAMES(const T3Table* table, const char* names[2]) {
  if (table && names) names[0] = names[1] = nullptr;
  const TxsStatus status = CheckTranslateQuery(table, names);
  if (status != TXS_OK) return status;
  names[0] = TableHeader(table).Text(header::kName).data();
  names[1] = TableHeader(table).Text(header::kReverseName).data();
  return TXS_OK;
}

}  // extern "C"
}  // namespace qx::langsvc
