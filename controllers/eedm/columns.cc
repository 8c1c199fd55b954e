// The operations on one column of a cursor.

#include <algorithm>

#include "controllers/eedm/errors.h"
#include "controllers/eedm/operations.h"
#include "platform/ascii.h"

namespace qx::eedm {
namespace {

// The catalog's list of columns ends in two that are only for the controller.
constexpr size_t kCatalogColumns = 9;
constexpr int16_t kShownCatalogColumns = 7;
// Columns are numbered from 1 here, as in requests, so an index into the vector is one less.
constexpr int16_t kTypeNameColumn = 1;
constexpr int16_t kCodePageColumn = 8;

// What the text types are called when they have no code page.
constexpr std::pair<std::string_view, std::string_view> kBitDataNames[] = {
    {"LONGVAR", "LONGBINARY"}, {"VARCHAR", "VARBINARY"}, {"CHAR", "CHARBINARY"}};

bool ListsColumns(uint16_t statement_flags, size_t columns) {
  // The flag alone is not enough: a catalog result with any other number of columns is treated as
  // an ordinary one.
  return (statement_flags & CTL_FLAG_CATALOG) != 0 && columns == kCatalogColumns;
}

std::string_view DataOf(const CtlCursorFields& fields) {
  return {static_cast<const char*>(fields.data), static_cast<size_t>(fields.data_length)};
}

void RenameBitData(CtlRequest& cursor) {
  CtlCursorFields& fields = cursor.cursor;
  const std::pmr::vector<Column>& columns = CursorOf(cursor).columns;
  // The order of the tests matters. ListsColumns has to confirm that there are nine columns before
  // the eighth is read, and a negative length has to be ruled out before DataOf makes it unsigned.
  if (fields.column != kTypeNameColumn || !ListsColumns(fields.statement_flags, columns.size()) ||
      columns[kCodePageColumn - 1].Number() != 0 || fields.data_length < 0) {
    return;
  }
  for (const auto& [text_name, bits_name] : kBitDataNames) {
    // Comparing only the start lets a name match with blanks or more letters after it, so
    // "LONGVARCHAR" becomes "LONGBINARY".
    if (!DataOf(fields).starts_with(text_name)) continue;
    fields.data = bits_name.data();
    fields.data_length = static_cast<int16_t>(bits_name.size());
    return;
  }
}

// Runs `operation` on the column that the request names.
int16_t OnColumn(CtlRequest& cursor, const auto& operation) {
  std::pmr::vector<Column>& columns = CursorOf(cursor).columns;
  const int16_t number = cursor.cursor.column;
  if (number < 1 || number > std::ssize(columns)) {
    return EedmSetError(cursor, kStatusNoColumn, "COL_COUNT");
  }
  return operation(columns[number - 1], cursor.cursor);
}

}  // namespace

int16_t VisibleColumns(uint16_t statement_flags, size_t columns) {
  // A catalog list of nine columns is reported as seven, which leaves out the code page in column
  // 8. OnColumn still accepts 8 and 9.
  return ListsColumns(statement_flags, columns) ? kShownCatalogColumns
                                                : static_cast<int16_t>(columns);
}

int16_t DescribeColumn(CtlRequest& cursor) {
  return OnColumn(cursor, [](const Column& column, CtlCursorFields& fields) {
    column.Describe(fields);
    fields.reserved = 0;
    fields.remark = nullptr;
    return CTL_STATUS_OK;
  });
}

int16_t PrepareColumn(CtlRequest& cursor) {
  return OnColumn(cursor, [](Column& column, CtlCursorFields& fields) {
    column.Describe(fields);
    // Describe gives the name as the server padded it; only the length changes here.
    fields.data_length = static_cast<int16_t>(TrimEnd(DataOf(fields)).size());
    // Choose may resize the column's buffer, and value_size depends on the type it sets, so both
    // fields are filled in afterwards.
    column.Choose(ctl::CtlChooseType(column.OutputTypes(), fields.type_mask));
    fields.output_type = column.output_type();
    fields.value_size = column.value_size();
    return CTL_STATUS_OK;
  });
}

int16_t SetColumnType(CtlRequest& cursor) {
  return OnColumn(cursor, [&cursor](Column& column, CtlCursorFields& fields) {
    // Returning early leaves the buffer where it is, so a variable already attached to it stays
    // valid. A real change goes through Request, which lays the buffer out anew.
    if (fields.output_type == column.output_type()) return CTL_STATUS_OK;
    if (std::ranges::count(column.OutputTypes(), fields.output_type) == 0) {
      return EedmSetError(cursor, kStatusCannotConvert, "CONVERT");
    }
    column.Request(fields.output_type);
    fields.value_size = column.value_size();
    return CTL_STATUS_OK;
  });
}

int16_t GetData(CtlRequest& cursor) {
  return OnColumn(cursor, [&cursor](Column& column, CtlCursorFields& fields) {
    column.Describe(fields);
    fields.output_type = column.output_type();
    // Describe has just put the column's name into the data. The length is cleared so that a null
    // or a failure does not pass the name off as a value.
    fields.data_length = 0;
    if (fields.output_type == 0) return EedmSetError(cursor, kStatusCannotConvert, "CONVERT");

    // Until here the flag said that the column may be null; now it says whether this row's value
    // is.
    fields.null_flag = column.is_null() ? CTL_NULL : 0;
    if (column.is_null()) return CTL_STATUS_OK;
    if (!column.Deliver(DatabaseOf(cursor).pictures(), fields)) {
      return EedmSetError(cursor, kStatusDoesNotFit, "DATA_EOB");
    }
    // Must follow Deliver, since it looks at the type name just delivered and may replace it.
    RenameBitData(cursor);
    return CTL_STATUS_OK;
  });
}

}  // namespace qx::eedm
