// Queries and statements in the C++ face. driver.h tells what holds for all of it.
//
//   Query query(db);
//   int16_t code = query.Open({.from = {"CUST"}, .columns = {"NAME", "QTY"}});
//   while (code == RC_OK && (code = query.Fetch()) == RC_OK) {
//     if (query[0].is_present()) Print(query[0].text());
//   }
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "standins/host/database.h"
#include "standins/host/request.h"

namespace qx::host {

// Opens a query, reads all its rows and closes it. After a failure, `rows` has those before it.
int16_t SelectAll(Database& db, const Select& select, std::vector<Row>& rows);

// A statement in the database's own SQL. One with result columns is read by a Query.
class Statement {
 public:
  explicit Statement(Database& db) : db_(db), request_(db.memory()), ref_(request_.null()) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { Free(); }

  // Frees the statement before it, if there is one.
  int16_t Prepare(std::string_view sql);
  int16_t Execute(const Row& parameters = {});
  int16_t Free();

  int32_t column_count() const { return column_count_; }
  HostRef ref() const { return ref_; }

 private:
  Database& db_;
  Request request_;
  HostRef ref_;
  int32_t column_count_ = 0;
};

class Query {
 public:
  explicit Query(Database& db);
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  ~Query() { Close(); }

  // Prepare, Describe and OpenCursor in one. A failure closes the query again.
  int16_t Open(const Select& select, const Row& parameters = {});
  int16_t Open(const Statement& statement, const Row& parameters = {});

  // The single steps. Prepare closes the query before it, if there is one. A statement must outlive
  // the query that reads it.
  int16_t Prepare(const Select& select);
  int16_t Prepare(const Statement& statement);
  int16_t Describe(const std::vector<uint8_t>& preferred_types = {});
  int16_t SetTypes(const std::vector<uint8_t>& types);  // One for each column.
  int16_t OpenCursor(const Row& parameters = {});
  int16_t CloseCursor();

  // Takes back whichever steps were taken, all of them even after a failure, and answers the first
  // failure. A driver may write changed rows only now, so the answer counts.
  int16_t Close();

  // Neither this nor reading the row through `[]` allocates.
  int16_t Fetch(int16_t direction = DIRECTION_NEXT, int32_t offset = 0) {
    return db_.Call(&DatabaseOpTable::FETCH_ROW, ref_, &result_, direction, offset, 0);
  }

  // A column of the row last fetched, until the next fetch.
  ValueView operator[](size_t column) const { return {memory_, columns_[column]}; }

  // A copy of that row.
  Row row() const;

  // Copies of the rows from here to the end, which is RC_OK.
  int16_t FetchAll(std::vector<Row>& rows);

  // Change the row last fetched, in the first table of the query.
  int16_t UpdateCurrent(const std::vector<Assignment>& values);
  int16_t DeleteCurrent();

  // Empty until the query is described.
  std::span<const ColumnDescriptor> columns() const { return columns_; }

  // Empty where the driver gives the column by its number, as PDXDRV does.
  std::string ColumnName(size_t column) const;

  HostRef ref() const { return ref_; }
  ColumnSet& result() { return result_; }

 private:
  int16_t FinishOpening(int16_t code, const Row& parameters);
  int16_t ReleaseColumns();
  int16_t CloseQuery();
  const TableRef* FirstTable() const;

  Database& db_;
  HostMemory memory_;
  Request request_;
  QueryDescription description_;
  HostRef ref_;
  ColumnSet result_;
  std::span<const ColumnDescriptor> columns_;
  bool is_described_ = false;
  bool is_cursor_open_ = false;
};

}  // namespace qx::host
