/*
 * Walks the tables of a catalog and the columns of the current table, using the cache where it
 * can. NextTable and NextColumn move on, while LoadTable and LoadColumn fetch the details that a
 * cached answer lacks. A catalog query goes through Prepare, Run and ReadRow on a cursor that the
 * session owns; a described query skips Run and is read by DescribeColumn. The position tells
 * whether the current item is missing, cached or fully read. The end flags are set on entry and
 * cleared on a successful fetch, so a failure also ends the walk.
 */
#include "core/catalog_session.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "core/runner.h"
#include "core/text/pattern_numbers.h"

namespace qx::core {
namespace {

constexpr uint16_t kCatalogFlags = CTL_FLAG_CATALOG | CTL_FLAG_RETURNS_ROWS;
// ReadRow relies on these two types: what is not varying text it takes for a short number.
constexpr uint32_t kNumberOrText = 1U << CTL_TYPE_SHORT | 1U << CTL_TYPE_VARYING_TEXT;

// A bit for each field whose text is not converted.
constexpr uint32_t kNativeTableFields = 1U << kKind;
constexpr uint32_t kNativeColumnFields = 1U << kType | 1U << kNullable;

}  // namespace

void CoreCatalogSession::Release::operator()(CtlRequest* cursor) const {
  // The result is closed before the cursor that carries it is released. The status of both calls
  // is ignored.
  Call(*cursor, CTL_CLOSE_RESULT);
  Call(*cursor, CTL_RELEASE_CURSOR);
}

int16_t CoreCatalogSession::NextTable(TableName wanted) {
  if (std::exchange(has_ended_, true)) return RC_END_OF_DATA;
  // The columns belong to the table before, so their cursor and state go with it.
  columns_ = {};
  if (position_ == Position::kNone) {
    // This is the first call. The names are kept because later fetches need them for the cache and
    // for telling a missing table from the end of a list.
    wanted_name_ = {db_.host, wanted.name};
    wanted_owner_ = {db_.host, wanted.owner};
    // A cached table is the whole answer: the end flag stays set, and the next call gives
    // RC_END_OF_DATA.
    if (wanted_name_ && TakeTableFromCache()) return RC_OK;
    if (const int16_t code = CoreCatalogOpenTables(wanted)) return code;
  }
  if (const int16_t code = CoreCatalogFetchTable()) return code;

  // A name with its owner has no second table.
  has_ended_ = wanted_name_ && wanted_owner_;
  if (has_ended_) table_cursor_.reset();
  return RC_OK;
}

int16_t CoreCatalogSession::LoadTable(TableField field) {
  if (position_ == Position::kNone) return db_.Fail(RC_TABLE_NOT_FOUND, name::kNoTable);
  // These three fields are what TakeTableFromCache fills. Any other field needs a query, for which
  // the name and owner are those of the catalog and not those of the request.
  const bool is_cached = field == kTableName || field == kTableRemarks || field == kOwner;
  if (position_ == Position::kRead || is_cached) return RC_OK;

  int16_t code =
      CoreCatalogOpenTables({table_[kTableName].text.c_str(), table_[kOwner].text.c_str()});
  // If the catalog has lost the table meanwhile, the fetch drops it from the cache and fails with
  // RC_TABLE_NOT_FOUND.
  if (code == RC_OK) code = CoreCatalogFetchTable();
  table_cursor_.reset();
  return code;
}

int16_t CoreCatalogSession::NextColumn(const char* wanted) {
  if (position_ == Position::kNone) return db_.Fail(kRcUnpositioned, name::kUnpositioned);
  if (std::exchange(columns_.has_ended, true)) return RC_END_OF_DATA;
  if (!columns_.cursor) {
    columns_.wanted = {db_.host, wanted};
    const std::optional<bool> exists =
        wanted != nullptr ? db_.cache.FindColumn(cached_as_, wanted) : std::nullopt;
    // An empty optional equals neither false nor true, so an unknown column goes on to the query.
    // A column known to be missing ends the walk without one.
    if (exists == false) return RC_END_OF_DATA;
    if (exists == true) {
      // Just the existence is known here; LoadColumn runs the query if the attributes are wanted.
      columns_.position = Position::kCached;
      return RC_OK;
    }
    if (const int16_t code = OpenColumns()) return code;
  }
  return FetchColumn();
}

int16_t CoreCatalogSession::LoadColumn() {
  if (columns_.position == Position::kNone) return db_.Fail(RC_COLUMN_ERROR, name::kNoColumn);
  if (columns_.position == Position::kRead) return RC_OK;
  const int16_t code = OpenColumns();
  return code != RC_OK ? code : FetchColumn();
}

int16_t CoreCatalogSession::Prepare(Statement statement, Cursor& cursor) {
  cursor.reset();
  HostRef made = db_.refs.null();
  statement.flags = kCatalogFlags;
  // The statement keeps a pointer to `made`, which must therefore live until the run is over.
  statement.cursor = &made;
  const int16_t code = CoreRunPattern(db_, std::move(statement)).code;
  // The cursor is taken over whatever the code says, so that one made before a failure still has
  // an owner to release it.
  cursor.reset(CursorAt(db_, made));
  return code;
}

// This and the next one release the cursor after a failure.
int16_t CoreCatalogSession::Run(Cursor& cursor, int16_t column_count, int pattern) {
  CtlCursorFields& fields = cursor->cursor;
  // ReadRow puts column i + 1 into attribute i, so a query with another number of columns would
  // shift the fields. `fields` lies inside the cursor and must not be used after a reset.
  if (fields.visible_columns != column_count) {
    cursor.reset();
    return db_.Fail(RC_GENERAL_FAILURE, name::kColumnCount);
  }
  int16_t code = RC_OK;
  // Every column must be prepared before the run. Columns count from 1, and the first failure
  // stops the loop.
  for (int16_t number = 1; number <= column_count && code == RC_OK; ++number) {
    fields.column = number;
    fields.type_mask = kNumberOrText;
    code = MapStrictly(Call(*cursor, CTL_PREPARE_COL), pattern);
  }
  if (code == RC_OK) code = CoreMapStatus(Call(*cursor, CTL_RUN), pattern);
  if (code != RC_OK) cursor.reset();
  return code;
}

int16_t CoreCatalogSession::ReadRow(Cursor& cursor, std::span<Attribute> row,
                                    uint32_t native_fields, int pattern) {
  // An earlier failure may have released the cursor.
  if (!cursor) return db_.Fail(RC_GENERAL_FAILURE, name::kBrowseHandle);
  CtlCursorFields& fields = cursor->cursor;
  fields.fetch_direction = DIRECTION_NEXT;
  fields.fetch_argument = 0;
  int16_t status = Call(*cursor, CTL_FETCH);
  // The end of the data is no failure, so the cursor stays open.
  if (status == CTL_STATUS_END_OF_DATA) return RC_END_OF_DATA;

  for (size_t i = 0; i < row.size() && status == CTL_STATUS_OK; ++i) {
    fields.column = static_cast<int16_t>(i + 1);
    status = Call(*cursor, CTL_GET_DATA);
    const std::string_view data = DataOf(*cursor);
    row[i] = {};
    // A null or empty column leaves the attribute with neither number nor text, which callers take
    // as not known.
    if (status != CTL_STATUS_OK || fields.null_flag < 0 || data.empty()) continue;
    if (fields.output_type != CTL_TYPE_VARYING_TEXT) {
      // At most two bytes go into a number that starts at zero, and copying them asks no alignment
      // of the data.
      std::memcpy(&row[i].number.emplace(), data.data(), std::min(data.size(), sizeof(int16_t)));
    } else {
      row[i].text = (native_fields >> i & 1) != 0 ? OwnedText(db_.host, data) : Converted(data);
    }
  }
  if (status != CTL_STATUS_OK) cursor.reset();
  return MapStrictly(status, pattern);
}

OwnedText CoreCatalogSession::Converted(std::string_view native) const {
  // An empty text becomes no text, just as ReadRow treats a column without data.
  return native.empty() ? OwnedText() : OwnedText(db_.host, db_.converter.ToReadable(native));
}

bool CoreCatalogSession::TakeTableFromCache() {
  const CatalogCache::Table* cached =
      db_.cache.FindTable({wanted_name_.c_str(), wanted_owner_.c_str()});
  if (cached == nullptr) return false;
  // The session takes its own texts because `cached` lasts only until the next change of the
  // cache.
  table_[kTableName].text = {db_.host, cached->name.c_str()};
  table_[kOwner].text = {db_.host, cached->owner.c_str()};
  table_[kTableRemarks].text = {db_.host, cached->remarks.c_str()};
  cached_as_ = cached->id;
  position_ = Position::kCached;
  return true;
}

int16_t CoreCatalogSession::CoreCatalogOpenTables(TableName filter) {
  // Each query starts anew, so that an empty result can be told from the end of a list.
  has_delivered_ = false;
  Statement statement = {pattern::kListTables};
  statement.call[kOptionSlot] = term::Test{db_.settings.table_tests()};
  statement.call[kTableSlot] = NameSlot(db_.DefaultOwner(), NameClass::kLiteral);
  // The slots are named for other uses: in this pattern the columns slot takes the owner and the
  // values slot the table's name. OpenColumns fills them in the same way.
  statement.call[kColumnsSlot] = NameSlot(filter.owner, NameClass::kLiteral);
  statement.call[kValuesSlot] = NameSlot(filter.name, NameClass::kLiteral);
  const int16_t code = Prepare(std::move(statement), table_cursor_);
  return code != RC_OK ? code : Run(table_cursor_, kTableFields, pattern::kListTables);
}

int16_t CoreCatalogSession::CoreCatalogFetchTable() {
  const TableName wanted = {wanted_name_.c_str(), wanted_owner_.c_str()};
  std::array<Attribute, kTableFields> row;
  const int16_t code = ReadRow(table_cursor_, row, kNativeTableFields, pattern::kListTables);
  // A table asked for by name that gives no row at all is an error, and what the cache holds of it
  // is outdated. Without a name, or after a first row, the same code is a normal end.
  if (code == RC_END_OF_DATA && wanted_name_ && !has_delivered_) {
    db_.cache.RemoveTable(wanted);
    return db_.Fail(RC_TABLE_NOT_FOUND, name::kNoTable);
  }
  if (code != RC_OK) return code;

  // The current table is replaced after a successful read, so reaching the end leaves the last one
  // in place.
  table_ = std::move(row);
  has_delivered_ = true;
  position_ = Position::kRead;
  if (wanted_name_) {
    // The entry is stored under the requested names, so the same request finds it again. Without a
    // cache the id is 0, and columns are then neither found nor stored.
    cached_as_ = db_.cache.InsertTable(
        wanted, {table_[kTableName].text.c_str(), table_[kOwner].text.c_str()},
        table_[kTableRemarks].text.c_str());
  }
  return RC_OK;
}

// A described query has the names as names; a query of the catalog compares them as values.
int16_t CoreCatalogSession::OpenColumns() {
  // Describing needs both the setting and a pattern in the dialect; otherwise the catalog is
  // queried.
  const bool describes =
      db_.settings.describe_columns && !db_.dialect->text(pattern::kDescribeColumns).empty();
  const auto slot_of = [describes](const OwnedText& text, NameClass name_class) {
    return NameSlot(text.c_str(), describes ? name_class : NameClass::kLiteral);
  };
  Statement statement = {describes ? pattern::kDescribeColumns : pattern::kListColumns};
  statement.call[kColumnsSlot] = slot_of(table_[kOwner].text, NameClass::kOwner);
  statement.call[kValuesSlot] = slot_of(table_[kTableName].text, NameClass::kTable);
  // A described query for the whole table needs a pattern that selects every column. A catalog
  // query gets the missing name as a null filter instead.
  statement.call[kConditionSlot] = describes && !columns_.wanted
                                       ? term::PatternText{pattern::kAllColumns}
                                       : slot_of(columns_.wanted, NameClass::kColumn);
  columns_.is_described = describes;
  if (const int16_t code = Prepare(std::move(statement), columns_.cursor)) return code;
  // A described query is left prepared and not run, since its attributes come from the description
  // of its columns.
  if (!describes) return Run(columns_.cursor, kColumnFields, pattern::kListColumns);

  Attribute& count = table_[kColumnCount];
  // The visible columns are the table's own number only if no single column was asked for. A count
  // from the catalog is kept.
  if (!count.number && !count.text && !columns_.wanted) {
    count.number = columns_.cursor->cursor.visible_columns;
  }
  return RC_OK;
}

int16_t CoreCatalogSession::DescribeColumn() {
  CtlRequest& cursor = *columns_.cursor;
  CtlCursorFields& fields = cursor.cursor;
  // The number delivered serves as the position: with three visible columns and two delivered,
  // column 3 is described next, and the call after that ends.
  if (columns_.delivered >= fields.visible_columns) return RC_END_OF_DATA;
  fields.column = static_cast<int16_t>(columns_.delivered + 1);
  if (const int16_t status = Call(cursor, CTL_DESCRIBE_COL)) {
    return MapStrictly(status, pattern::kDescribeColumns);
  }
  std::array<Attribute, kColumnFields>& column = columns_.attributes;
  column[kType].number = fields.default_type;
  column[kWidth].number = fields.column_length;
  // Here the null flag tells whether the column can be null, while in ReadRow it marks a null
  // value.
  column[kNullable].number = fields.null_flag;
  column[kScale].number = fields.scale;
  column[kColumnName].text = Converted(DataOf(cursor));
  // In this call `reserved` holds the length of the remark.
  if (fields.remark != nullptr && fields.reserved > 0) {
    column[kOptions].text = Converted({fields.remark, static_cast<size_t>(fields.reserved)});
  }
  return RC_OK;
}

int16_t CoreCatalogSession::FetchColumn() {
  // Until the fetch succeeds there is no current column, so LoadColumn fails after an end or an
  // error.
  columns_.position = Position::kNone;
  columns_.attributes = {};
  const int16_t code = columns_.is_described ? DescribeColumn()
                                             : ReadRow(columns_.cursor, columns_.attributes,
                                                       kNativeColumnFields, pattern::kListColumns);
  const bool is_missing = code == RC_END_OF_DATA && columns_.delivered == 0;
  // A row proves that the wanted column exists, and an end before any row that it does not. Other
  // failures prove neither and must not reach the cache.
  if (columns_.wanted && (code == RC_OK || is_missing)) {
    db_.cache.InsertColumn(cached_as_, columns_.wanted.view(), !is_missing);
  }
  if (code != RC_OK) return code;
  ++columns_.delivered;
  // This undoes the flag that NextColumn set on entry, so that the next call tries for another
  // column.
  columns_.has_ended = false;
  columns_.position = Position::kRead;
  return RC_OK;
}

}  // namespace qx::core
