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

TxsStatus TXS_GET_TABLE_XLATE_CHARSETS(const T3Table* table, CharsetId* charset,
                                       CharsetId* second_charset) {
  if (!charset || !second_charset) return TXS_ERR_BAD_ARGUMENT;
  if (table) *charset = *second_charset = CHARSET_NONE;
  const TxsStatus status = CheckTranslateQuery(table, charset);
  if (status != TXS_OK) return status;
  *charset = TableHeader(table).charset();
  *second_charset = TableHeader(table).second_charset();
  return TXS_OK;
}

TxsStatus TXS_GET_TABLE_XLATE_NAMES(const T3Table* table, const char** name,
                                    const char** reverse_name) {
  if (!name || !reverse_name) return TXS_ERR_BAD_ARGUMENT;
  if (table) *name = *reverse_name = nullptr;
  const TxsStatus status = CheckTranslateQuery(table, name);
  if (status != TXS_OK) return status;
  *name = TableHeader(table).Text(header::kName).data();
  *reverse_name = TableHeader(table).Text(header::kReverseName).data();
  return TXS_OK;
}

}  // extern "C"
}  // namespace qx::langsvc
