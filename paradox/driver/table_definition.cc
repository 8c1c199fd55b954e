#include "paradox/driver/table_definition.h"

#include <optional>

#include "paradox/driver/table_lock.h"
#include "paradox/driver/types.h"

namespace qx::paradox {
namespace {

constexpr uint16_t kWidestText = 255;

// Checks the order of the keys and the widths of the texts, and gives the number of keys.
std::optional<int> CheckLayout(PdxStatusFrame& frame, const std::vector<NewField>& fields,
                               Converter converter) {
  int key_count = 0;
  for (const NewField& field : fields) {
    if (IsKeyType(field.type) && &field != &fields[key_count++]) {
      frame.FailWithLmbcs(PdxStatus::kKeyAfterOtherColumn, converter.ToLmbcs(field.name));
    } else if (WithoutKey(field.type) == VARYING_LMBCS &&
               (field.width == 0 || field.width > kWidestText)) {
      frame.Fail(PdxStatus::kBadTextWidth, std::to_string(field.width));
    }
    if (!frame.ok()) return std::nullopt;
  }
  return key_count;
}

// Such as "N" or "A20".
std::optional<std::string> EngineTypeOf(const NewField& field) {
  const FieldKind* kind = FindFieldKind(field.type);
  if (kind == nullptr || IsLongType(kind->type)) return std::nullopt;
  const std::string letter(kind->letters);
  return kind->type == VARYING_LMBCS ? letter + std::to_string(field.width) : letter;
}

}  // namespace

bool PdxCreateEngineTable(PdxStatusFrame& frame, const TableSite& site,
                          const TableDefinition& definition, Converter converter) {
  const std::optional<int> key_count = CheckLayout(frame, definition.fields, converter);
  if (!key_count) return false;

  std::vector<std::string> types;
  types.reserve(definition.fields.size());  // So that the views of them stay valid.
  std::vector<PxFieldSpec> fields;
  for (const NewField& field : definition.fields) {
    const std::optional<std::string> type = EngineTypeOf(field);
    if (!type) return frame.FailWithLmbcs(PdxStatus::kBadColumnType, converter.ToLmbcs(field.name));
    fields.push_back({field.name, types.emplace_back(*type)});
  }

  TableLock lock(frame.host());
  if (!lock.PdxSetTableLock(frame, site, kLockForCreating)) return false;
  PxSortSelector = definition.sort_order;
  const PxResultCode code =
      *key_count > 0 ? PxCreateKeyedTable(site.path, fields, *key_count, definition.version)
                     : PxCreateHeapTable(site.path, fields, definition.version);
  return PdxMapEngineCode(frame, code, site.path) && lock.Release(frame);
}

}  // namespace qx::paradox
