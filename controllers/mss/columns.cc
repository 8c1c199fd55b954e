// The operations on one column of a cursor.

#include <algorithm>

#include "controllers/framework/errors.h"
#include "controllers/mss/operations.h"

namespace qx::mss {
namespace {

using Outcome = std::optional<Failure>;

// In the catalog's list of columns.
constexpr size_t kCatalogColumns = 7;
constexpr int kLetterColumn = 1;
constexpr int kLengthColumn = 2;
constexpr int kNameColumn = 4;

const Session& SessionOfCursor(CtlRequest& cursor) {
  return DatabaseOf(*cursor.head.parent).session;
}

int16_t Record(CtlRequest& cursor, const Outcome& failure) {
  return failure ? MssSetError(ctl::CtlErrorOf(cursor), *failure) : CTL_STATUS_OK;
}

// Runs `kOperation` on the column that the request names. A template, so that the operation is
// inlined: CTL_GET_DATA runs once for every column of every row.
template <Outcome (*kOperation)(CtlRequest&, Column&)>
int16_t ForColumn(CtlRequest& cursor) {
  const std::span<Column> columns = CursorOf(cursor).result.columns();
  // A number below 1 becomes one too large.
  const auto index = static_cast<size_t>(cursor.cursor.column - 1);
  if (index >= columns.size()) return Record(cursor, columns.empty() ? kNoResult : kNoSuchColumn);
  return Record(cursor, kOperation(cursor, columns[index]));
}

void Choose(Column& column, uint8_t output_type) {
  column.output_type = output_type;
  column.held_size = static_cast<uint8_t>(HeldSizeOf(column.letter, output_type));
  column.is_passed_on = IsPassedOn(column.letter, output_type);
}

void DescribeInto(CtlCursorFields& fields, const Column& column) {
  const std::span<const uint8_t> types = OutputTypesOf(column.letter);
  fields.data = column.name.c_str();
  fields.data_length = static_cast<int16_t>(column.name.size());
  fields.default_type = types.empty() ? 0 : types.front();
  fields.column_length = column.length;
}

Outcome Describe(CtlRequest& cursor, Column& column) {
  CtlCursorFields& fields = cursor.cursor;
  DescribeInto(fields, column);
  fields.remark = "";
  fields.scale = fields.null_flag = fields.reserved = 0;
  return std::nullopt;
}

Outcome Prepare(CtlRequest& cursor, Column& column) {
  CtlCursorFields& fields = cursor.cursor;
  DescribeInto(fields, column);
  Choose(column, ctl::CtlChooseType(OutputTypesOf(column.letter), fields.type_mask));
  fields.output_type = column.output_type;
  fields.value_size = ctl::CtlValueSize(column.output_type, column.length);
  return std::nullopt;
}

Outcome SetType(CtlRequest& cursor, Column& column) {
  CtlCursorFields& fields = cursor.cursor;
  if (std::ranges::count(OutputTypesOf(column.letter), fields.output_type) == 0) return kWrongType;
  Choose(column, fields.output_type);
  fields.value_size = ctl::CtlValueSize(column.output_type, column.length);
  return std::nullopt;
}

bool HoldsTypeLetter(CtlRequest& cursor) {
  return (cursor.cursor.statement_flags & CTL_FLAG_CATALOG) != 0 &&
         cursor.cursor.column == kLetterColumn && !SessionOfCursor(cursor).is_gateway &&
         CursorOf(cursor).result.columns().size() == kCatalogColumns;
}

// Out of line, for the rows of a catalog alone need it.
[[gnu::noinline]] Outcome DeliverCatalogType(CtlRequest& cursor) {
  const Result& result = CursorOf(cursor).result;
  const auto first_byte = [&result](int column) {
    const std::string_view data = result.Data(column);
    return data.empty() ? std::nullopt : std::optional<uint8_t>(data.front());
  };
  const bool has_stamp_name = result.Data(kNameColumn) == SessionOfCursor(cursor).Setting("tn");
  const std::optional<uint8_t> type = TypeOfCatalogLetter(
      first_byte(kLetterColumn).value_or(0), first_byte(kLengthColumn), has_stamp_name);
  if (!type) return kBadCatalogData;
  return CursorOf(cursor).converter.Put<int16_t>(*type, cursor.cursor);
}

Outcome Deliver(CtlRequest& cursor, Column& column) {
  CtlCursorFields& fields = cursor.cursor;
  fields.output_type = column.output_type;
  fields.scale = fields.null_flag = fields.data_length = 0;
  if (column.output_type == 0) return kWrongType;
  if (HoldsTypeLetter(cursor)) return DeliverCatalogType(cursor);

  Cursor& body = CursorOf(cursor);
  const std::string_view data = body.result.Data(fields.column);
  if (data.empty()) {
    fields.null_flag = CTL_NULL;
  } else if (data.size() == column.held_size || (column.is_passed_on && data.size() <= INT16_MAX)) {
    fields.data = data.data();
    fields.data_length = static_cast<int16_t>(data.size());
  } else {
    return body.converter.Convert(column.letter, data, fields);
  }
  return std::nullopt;
}

}  // namespace

int16_t DescribeColumn(CtlRequest& cursor) { return ForColumn<Describe>(cursor); }
int16_t PrepareColumn(CtlRequest& cursor) { return ForColumn<Prepare>(cursor); }
int16_t SetColumnType(CtlRequest& cursor) { return ForColumn<SetType>(cursor); }
int16_t GetData(CtlRequest& cursor) { return ForColumn<Deliver>(cursor); }

// The row's time stamp in hexadecimal, or nothing for a query that does not read it.
int16_t GetRowReference(CtlRequest& cursor) {
  CtlCursorFields& fields = cursor.cursor;
  fields.data = nullptr;
  fields.data_length = 0;
  if (!IsStamped(fields.statement_flags)) return CTL_STATUS_OK;

  Cursor& body = CursorOf(cursor);
  const std::span<const Column> columns = body.result.columns();
  if (columns.empty()) return Record(cursor, kNoRowId);
  if (columns.back().name != SessionOfCursor(cursor).Setting("tn")) {
    return Record(cursor, kNoTimeStamp);
  }
  const std::string_view stamp = body.result.Data(static_cast<int>(columns.size()));
  if (stamp.size() > UINT8_MAX) return Record(cursor, kNoRowId);

  constexpr std::string_view kDigits = "0123456789ABCDEF";
  body.reference.clear();
  for (const unsigned char byte : stamp)
    body.reference += {kDigits[byte >> 4], kDigits[byte & 0xF]};
  if (!stamp.empty()) fields.data = body.reference.c_str();
  fields.data_length = static_cast<int16_t>(body.reference.size());
  return CTL_STATUS_OK;
}

}  // namespace qx::mss
