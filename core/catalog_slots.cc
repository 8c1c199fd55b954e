// The catalog's slots, and the forms in which the host gets its attributes.

#include <algorithm>
#include <optional>

#include "core/runner.h"
#include "core/slots.h"
#include "core/text/lists.h"
#include "core/text/pattern_numbers.h"
#include "platform/ascii.h"

namespace qx::core {
namespace {

// ATTRIBUTE_COLUMN_NULLABLE has DBCORE's own values.
constexpr uint16_t kMayBeNull = 0;
constexpr uint16_t kNotNull = 128;

// The attribute code of each field.
constexpr int16_t kTableCodes[kTableFields] = {ATTRIBUTE_TABLE_NAME,      ATTRIBUTE_TABLE_REMARKS,
                                               ATTRIBUTE_COLUMN_COUNT,    ATTRIBUTE_OBJECT_KIND,
                                               ATTRIBUTE_TABLE_QUALIFIER, ATTRIBUTE_TABLE_OWNER};
// Both lists follow the order of TableField and ColumnField, because FieldOf turns a position
// straight into the enumerator. A field added or moved in an enum must be added or moved here as
// well, or the host gets another attribute than the one it asked for.
constexpr int16_t kColumnCodes[kColumnFields] = {
    ATTRIBUTE_COLUMN_TYPE, ATTRIBUTE_COLUMN_WIDTH,   ATTRIBUTE_COLUMN_NULLABLE,
    ATTRIBUTE_COLUMN_NAME, ATTRIBUTE_COLUMN_REMARKS, ATTRIBUTE_COLUMN_OPTIONS,
    ATTRIBUTE_COLUMN_SCALE};

// A code that is not in the list gives nothing, which lets GetAttribute try the table codes first
// and then the column codes.
template <typename Field>
std::optional<Field> FieldOf(std::span<const int16_t> codes, int16_t code) {
  const auto found = std::ranges::find(codes, code);
  if (found == codes.end()) return std::nullopt;
  return static_cast<Field>(found - codes.begin());
}

// GetAttribute passes only codes found in the two lists, so the default covers the names, remarks,
// qualifier, owner and options.
uint8_t TypeOfAttribute(int16_t code) {
  switch (code) {
    case ATTRIBUTE_COLUMN_COUNT:
    case ATTRIBUTE_COLUMN_SCALE:
      return SHORT_INTEGER;
    case ATTRIBUTE_OBJECT_KIND:
    case ATTRIBUTE_COLUMN_TYPE:
    case ATTRIBUTE_COLUMN_WIDTH:
    case ATTRIBUTE_COLUMN_NULLABLE:
      return USHORT_INTEGER;
    default:
      return VARYING_LMBCS;
  }
}

// Gives nothing for a word that the template does not know.
std::optional<uint16_t> NumberOf(const Template& dialect, int16_t code, const Attribute& attribute,
                                 bool is_described) {
  const std::string_view word = TrimEnd(attribute.text.view());
  switch (code) {
    case ATTRIBUTE_OBJECT_KIND: {
      // The word's position in the template's list is itself the kind delivered: the second word
      // gives 2, and 0 means that the word was not found.
      const size_t kind = CoreListFind(dialect.text(pattern::kObjectKinds), word);
      return kind != 0 ? std::optional<uint16_t>(kind) : std::nullopt;
    }
    case ATTRIBUTE_COLUMN_TYPE: {
      // A described column already brings a type class as its number, while a listed one brings a
      // type name that the template must look up. TypeOf then turns either into the host's type.
      const std::optional<size_t> value_class =
          attribute.number ? static_cast<uint16_t>(*attribute.number) : dialect.ClassOfName(word);
      return value_class ? std::optional<uint16_t>(dialect.TypeOf(*value_class)) : std::nullopt;
    }
    case ATTRIBUTE_COLUMN_NULLABLE: {
      // Here the sign decides: -1 gives 0, may be null, and 0 or more gives 128, not null.
      if (is_described) return attribute.number < 0 ? kMayBeNull : kNotNull;
      const size_t position = CoreListFind(dialect.text(pattern::kNullableWords), word);
      if (position == 0) return std::nullopt;
      // The first word of the list stands for nullable and every later one for not null, so
      // position 1 gives 0 and position 2 gives 128.
      return position == 1 ? kMayBeNull : kNotNull;
    }
    default:
      return attribute.number ? static_cast<uint16_t>(*attribute.number) : CoreParseDecimal(word);
  }
}

// A text is lent, not copied: the record refers to the session's own attribute. A null text shows
// as a null reference with length 0, while a null number shows in is_null.
int16_t Deliver(CoreConnection& db, int16_t code, const Attribute& attribute, bool is_described,
                ValueRecord& value) {
  value = {.type = TypeOfAttribute(code)};
  if (value.type == VARYING_LMBCS) {
    const auto length = static_cast<uint16_t>(attribute.text.view().size());
    value.value.buffer = {.ref = db.refs.null()};
    if (attribute.text) {
      // The second size counts the terminator too, so a text of 5 bytes gives 5 and 6.
      value.value.buffer = {length, static_cast<uint16_t>(length + 1), attribute.text.ref()};
    }
    return RC_OK;
  }
  // Null is the state until a number has been stored, so the early returns below leave the value
  // marked as null. A word that cannot be translated is a failure, not a null.
  value.is_null = 1;
  if (!attribute.text && !attribute.number) return RC_OK;
  const std::optional<uint16_t> number = NumberOf(*db.dialect, code, attribute, is_described);
  if (!number) return db.Fail(kRcBadCatalogData, name::kBrowseData);
  value.value.ushort_integer = *number;
  value.is_null = 0;
  return RC_OK;
}

// Null unless it is one of this database's.
CoreCatalogSession* CatalogAt(CoreConnection& db, HostRef ref) {
  // The host's reference is only compared with the open sessions and not followed, so a closed
  // catalog's reference or one from another database is refused.
  for (CoreCatalogSession& catalog : db.catalogs) {
    if (RefOf(&catalog) == ref) return &catalog;
  }
  return nullptr;
}

int16_t RefuseCatalog(CoreConnection& db) { return db.Fail(kRcBadCatalog, name::kBrowseHandle); }

int16_t OpenCatalog(CoreConnection& db, HostRef& catalog) {
  // The session stays in its list node while others come and go, so its address can serve as the
  // host's handle until CloseCatalog removes it.
  catalog = RefOf(&db.catalogs.emplace_front(db));
  return RC_OK;
}

int16_t NextTable(CoreConnection& db, HostRef ref, const TableRef* table) {
  CoreCatalogSession* catalog = CatalogAt(db, ref);
  if (catalog == nullptr) return RefuseCatalog(db);
  if (table == nullptr) return catalog->NextTable({});
  return catalog->NextTable({db.refs.Text(table->name), db.refs.Text(table->qualifier)});
}

int16_t NextColumn(CoreConnection& db, HostRef ref, HostRef name) {
  CoreCatalogSession* catalog = CatalogAt(db, ref);
  return catalog != nullptr ? catalog->NextColumn(db.refs.Text(name)) : RefuseCatalog(db);
}

int16_t GetAttribute(CoreConnection& db, HostRef ref, int16_t code, ValueRecord& value) {
  CoreCatalogSession* catalog = CatalogAt(db, ref);
  if (catalog == nullptr) return RefuseCatalog(db);
  if (const auto field = FieldOf<TableField>(kTableCodes, code)) {
    // The load must come before the read, since a table answered from the cache may not have this
    // field yet. The table codes include no nullability, so false is enough for is_described.
    if (const int16_t failure = catalog->LoadTable(*field)) return failure;
    return Deliver(db, code, catalog->table(*field), false, value);
  }
  if (const auto field = FieldOf<ColumnField>(kColumnCodes, code)) {
    if (const int16_t failure = catalog->LoadColumn()) return failure;
    return Deliver(db, code, catalog->column(*field), catalog->is_describing(), value);
  }
  return db.Fail(RC_BAD_VALUE, name::kBadData);
}

int16_t CloseCatalog(CoreConnection& db, HostRef ref) {
  const CoreCatalogSession* catalog = CatalogAt(db, ref);
  if (catalog == nullptr) return RefuseCatalog(db);
  if (db.settings.commit_after_catalog) {
    // A failed commit returns before the removal, so the catalog stays open and its handle can be
    // closed again.
    if (const int16_t code = CoreRunPatternRow(db, pattern::kCommit)) return code;
  }
  // Removing the session also releases the cursors that it owns.
  db.catalogs.remove_if([catalog](const CoreCatalogSession& open) { return &open == catalog; });
  return RC_OK;
}

}  // namespace

void AddCatalogSlots(DatabaseOpTable& slots) {
  slots.OPEN_CATALOG = kOnConnection<OpenCatalog>;
  slots.CATALOG_NEXT_TABLE = kOnConnection<NextTable>;
  slots.CATALOG_NEXT_COLUMN = kOnConnection<NextColumn>;
  slots.GET_CATALOG_ATTRIBUTE = kOnConnection<GetAttribute>;
  slots.CLOSE_CATALOG = kOnConnection<CloseCatalog>;
}

}  // namespace qx::core
