#include "standins/host/query.h"

#include <stdexcept>
#include <utility>

namespace qx::host {
namespace {

// What stands for the description of a query that reads a statement.
QueryDescription NoDescription(HostRef null) { return {null, null, null, null, null, null}; }

ColumnSet NoColumns(HostRef null) { return {null, null, null}; }

// Calls OPEN_CURSOR or EXECUTE_STATEMENT.
int16_t CallWithParameters(Database& db, decltype(&DatabaseOpTable::OPEN_CURSOR) slot, HostRef ref,
                           const Row& parameters) {
  Request request(db.memory());
  const std::vector<ValueRecord> records = request.Constants(parameters);
  return db.Call(slot, ref, CountWord(records.size()), records.empty() ? nullptr : records.data());
}

}  // namespace

int16_t SelectAll(Database& db, const Select& select, std::vector<Row>& rows) {
  rows.clear();
  Query query(db);
  int16_t code = query.Open(select);
  if (code == RC_OK) code = query.FetchAll(rows);
  return db.driver().Finally(code, [&] { return query.Close(); });
}

int16_t Statement::Prepare(std::string_view sql) {
  int16_t code = Free();
  if (code != RC_OK) return code;
  code = db_.Call(&DatabaseOpTable::PREPARE_SQL, request_.Text(sql), &ref_, nullptr, &column_count_,
                  0, 0);
  if (code != RC_OK) ref_ = request_.null();
  return code;
}

int16_t Statement::Execute(const Row& parameters) {
  return CallWithParameters(db_, &DatabaseOpTable::EXECUTE_STATEMENT, ref_, parameters);
}

int16_t Statement::Free() {
  const HostRef ref = std::exchange(ref_, request_.null());
  const int16_t code =
      ref != request_.null() ? db_.Call(&DatabaseOpTable::FREE_STATEMENT, ref, nullptr, 0) : RC_OK;
  request_.Clear();
  column_count_ = 0;
  return code;
}

Query::Query(Database& db)
    : db_(db),
      memory_(db.memory()),
      request_(memory_),
      description_(NoDescription(memory_.null())),
      ref_(memory_.null()),
      result_(NoColumns(memory_.null())) {}

int16_t Query::Open(const Select& select, const Row& parameters) {
  return FinishOpening(Prepare(select), parameters);
}

int16_t Query::Open(const Statement& statement, const Row& parameters) {
  return FinishOpening(Prepare(statement), parameters);
}

int16_t Query::FinishOpening(int16_t code, const Row& parameters) {
  if (code == RC_OK) code = Describe();
  if (code == RC_OK) code = OpenCursor(parameters);
  if (code == RC_OK) return RC_OK;
  return db_.driver().Finally(code, [&] { return Close(); });
}

int16_t Query::Prepare(const Select& select) {
  if (const int16_t code = Close(); code != RC_OK) return code;
  const QueryArguments query = request_.Query(select);
  description_ = *query.description;
  return db_.Call(&DatabaseOpTable::OPEN_QUERY, query.description, query.order_by, query.directions,
                  query.for_update, &ref_, 0, 0, nullptr, nullptr, nullptr);
}

int16_t Query::Prepare(const Statement& statement) {
  if (const int16_t code = Close(); code != RC_OK) return code;
  return db_.Call(&DatabaseOpTable::DECLARE_CURSOR, statement.ref(), &ref_);
}

int16_t Query::Describe(const std::vector<uint8_t>& preferred_types) {
  if (const int16_t code = ReleaseColumns(); code != RC_OK) return code;
  const std::string preferred(preferred_types.begin(), preferred_types.end());
  const int16_t code =
      db_.Call(&DatabaseOpTable::DESCRIBE_COLUMNS, ref_, description_.items,
               description_.select_list, &result_, description_.tables, NullIfEmpty(preferred));
  is_described_ = code == RC_OK;
  // A failure may leave references to freed blocks behind.
  if (!is_described_) result_ = NoColumns(memory_.null());
  columns_ = memory_.Array<const ColumnDescriptor>(result_.descriptors, result_.count);
  return code;
}

int16_t Query::SetTypes(const std::vector<uint8_t>& types) {
  if (types.size() < columns_.size()) throw std::length_error("each column needs a type");
  Request request(memory_);
  return db_.Call(&DatabaseOpTable::SET_COLUMN_TYPES, ref_, &result_, request.Array(types));
}

int16_t Query::OpenCursor(const Row& parameters) {
  const int16_t code = CallWithParameters(db_, &DatabaseOpTable::OPEN_CURSOR, ref_, parameters);
  if (code == RC_OK) is_cursor_open_ = true;
  return code;
}

int16_t Query::CloseCursor() {
  if (!std::exchange(is_cursor_open_, false)) return RC_OK;
  return db_.Call(&DatabaseOpTable::CLOSE_CURSOR, ref_);
}

int16_t Query::ReleaseColumns() {
  if (!std::exchange(is_described_, false)) return RC_OK;
  const int16_t code = db_.Call(&DatabaseOpTable::RELEASE_COLUMNS, ref_, &result_);
  result_ = NoColumns(memory_.null());
  columns_ = {};
  return code;
}

int16_t Query::CloseQuery() {
  if (memory_.IsNull(ref_)) return RC_OK;
  return db_.Call(&DatabaseOpTable::CLOSE_QUERY, std::exchange(ref_, memory_.null()));
}

int16_t Query::Close() {
  int16_t code = CloseCursor();
  code = db_.driver().Finally(code, [&] { return ReleaseColumns(); });
  code = db_.driver().Finally(code, [&] { return CloseQuery(); });
  request_.Clear();
  description_ = NoDescription(memory_.null());
  return code;
}

Row Query::row() const {
  Row values;
  values.reserve(columns_.size());
  for (size_t i = 0; i < columns_.size(); ++i) values.push_back((*this)[i].ToValue());
  return values;
}

int16_t Query::FetchAll(std::vector<Row>& rows) {
  rows.clear();
  int16_t code = RC_OK;
  while ((code = Fetch()) == RC_OK) rows.push_back(row());
  return EndIsOk(code);
}

int16_t Query::UpdateCurrent(const std::vector<Assignment>& values) {
  Request request(memory_);
  const ChangeArguments change = request.Change(values);
  return db_.Call(&DatabaseOpTable::UPDATE_CURRENT, FirstTable(), ref_, change.items,
                  change.columns, change.values, nullptr);
}

int16_t Query::DeleteCurrent() {
  return db_.Call(&DatabaseOpTable::DELETE_CURRENT, FirstTable(), ref_, nullptr);
}

std::string Query::ColumnName(size_t column) const {
  const SelectItem* items = memory_.Lock<const SelectItem>(result_.items);
  if (items == nullptr) return "";
  const SelectItem& item = items[columns_[column].index];
  return std::string(item.kind == ITEM_COLUMN_NAME ? memory_.Text(item.ref) : "");
}

const TableRef* Query::FirstTable() const {
  return memory_.Lock<const TableRef>(description_.tables);
}

}  // namespace qx::host
