// Between the names of charsets and their values.

#include <charconv>
#include <cstdio>

#include "langsvc/encoding.h"
#include "langsvc/info_record.h"
#include "langsvc/table.h"

namespace qx::langsvc {
namespace {

constexpr int kHexadecimal = 16;

// A registry table is one list of texts, keyed by texts.
std::optional<TableSection> RegistryList(const InfoRecord& record, TableClass table_class) {
  const T3Table* table = TableOf(record, table_class);
  if (!IsUsable(table)) return std::nullopt;
  const std::optional<TableSection> list = TableHeader(table).Body().FirstSection();
  if (!list || list->type() != SECTION_LIST || list->record_size() < list->key_width()) {
    return std::nullopt;
  }
  return list;
}

std::optional<std::string_view> FindText(TableSection list, std::string_view wanted) {
  const char* result = list.FindRecord(
      [&](std::string_view key) { return FieldText(key.data(), key.size()) <=> wanted; });
  if (!result) return std::nullopt;
  return FieldText(result, list.record_size() - list.key_width());
}

bool IsAmongGroups(uint16_t value, uint16_t first) {
  return value >= first && value < first + kRegistryGroupCount;
}

TxsStatus NameToValue(TableSection list, const char* name, CharsetId& charset,
                      OptimizationGroup& group) {
  charset = CHARSET_NONE;
  const std::optional<std::string_view> digits = FindText(list, name);
  if (!digits) return TXS_ERR_UNKNOWN_NAME;
  uint16_t value = 0;
  const char* const end = digits->data() + digits->size();
  if (std::from_chars(digits->data(), end, value, kHexadecimal).ec != std::errc()) {
    return TXS_ERR_TABLE_MISSING;
  }

  charset = value;
  if (value >= CHARSET_LMBCS && value <= CHARSET_LMBCS12) {
    group = kGroupCp850;
  } else if (IsAmongGroups(value, kRegistryLmbcsGroups)) {
    charset = CHARSET_LMBCS;
    group = value - kRegistryLmbcsGroups;
  } else if (IsAmongGroups(value, kRegistryLmbcs11Groups)) {
    charset = CHARSET_LMBCS11;
    group = value - kRegistryLmbcs11Groups;
  }
  return TXS_OK;
}

TxsStatus ValueToName(TableSection list, CharsetId charset, OptimizationGroup group, char* name) {
  uint16_t value = charset;
  if (charset == CHARSET_LMBCS) value = kRegistryLmbcsGroups + group;
  if (charset == CHARSET_LMBCS11) value = kRegistryLmbcs11Groups + group;
  char digits[kRegistryValueSize];
  std::snprintf(digits, sizeof(digits), "%04X", value);

  const std::optional<std::string_view> found = FindText(list, digits);
  const size_t length = found.value_or("").copy(name, TXS_CHARSET_NAME_SIZE - 1);
  name[length] = '\0';
  return found ? TXS_OK : TXS_ERR_UNKNOWN_NAME;
}

}  // namespace

extern "C" TxsStatus TXS_CHARSET_ID(char* name, CharsetId* charset, OptimizationGroup* group,
                                    uint16_t mode, InfoHandle handle) {
  const InfoRecord* record = Resolve(handle);
  if (!record || !name || !charset || !group) return TXS_ERR_BAD_ARGUMENT;
  const bool by_name = mode == CHARSET_NAME_TO_VALUE;
  const std::optional<TableSection> list =
      RegistryList(*record, by_name ? TABLE_REGISTRY_NAME_TO_VALUE : TABLE_REGISTRY_VALUE_TO_NAME);
  if (!list) return TXS_ERR_TABLE_MISSING;
  return by_name ? NameToValue(*list, name, *charset, *group)
                 : ValueToName(*list, *charset, *group, name);
}

}  // namespace qx::langsvc
