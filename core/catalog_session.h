// One walk through a database's catalog: forward through its tables, and through the columns of
// each. The template's catalog queries deliver the attributes.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "core/catalog_cache.h"
#include "core/owned_text.h"
#include "quarrix/controller.h"

namespace qx::core {

struct CoreConnection;
struct Statement;

// One column of a catalog query's row: a text, a number, or neither for a null.
struct Attribute {
  OwnedText text;
  std::optional<int16_t> number;
};

// The columns of the two queries, in their order.
enum TableField {
  kTableName,
  kTableRemarks,
  kColumnCount,
  kKind,
  kQualifier,
  kOwner,
  kTableFields
};
enum ColumnField {
  kType,
  kWidth,
  kNullable,
  kColumnName,
  kColumnRemarks,
  kOptions,
  kScale,
  kColumnFields
};

// Calls answer a return code, and record a failure on the database.
class CoreCatalogSession {
 public:
  explicit CoreCatalogSession(CoreConnection& db) : db_(db) {}

  // The name counts at the first call only; for columns, at the first one for each table.
  int16_t NextTable(TableName wanted);
  int16_t NextColumn(const char* wanted);

  // Make sure that a field of the current table, or those of the current column, can be read. What
  // was answered from the cache is only now asked of the database.
  int16_t LoadTable(TableField field);
  int16_t LoadColumn();

  // The texts that are only looked up in the template stay in the database's code page: the kind,
  // the type and the nullability. All others are LMBCS.
  const Attribute& table(TableField field) const { return table_[field]; }
  const Attribute& column(ColumnField field) const { return columns_.attributes[field]; }

  // Whether the columns come from describing a query, and so have numbers where a list has words.
  bool is_describing() const { return columns_.is_described; }

 private:
  struct Release {
    void operator()(CtlRequest* cursor) const;
  };
  using Cursor = std::unique_ptr<CtlRequest, Release>;

  enum class Position { kNone, kCached, kRead };

  // All that belongs to the columns of one table.
  struct Columns {
    OwnedText wanted;
    Cursor cursor;
    bool is_described = false;
    int16_t delivered = 0;
    bool has_ended = false;
    Position position = Position::kNone;
    std::array<Attribute, kColumnFields> attributes;
  };

  int16_t Prepare(Statement statement, Cursor& cursor);
  int16_t Run(Cursor& cursor, int16_t column_count, int pattern);
  int16_t ReadRow(Cursor& cursor, std::span<Attribute> row, uint32_t native_fields, int pattern);
  OwnedText Converted(std::string_view native) const;

  bool TakeTableFromCache();
  int16_t CoreCatalogOpenTables(TableName filter);
  int16_t CoreCatalogFetchTable();

  int16_t OpenColumns();
  int16_t DescribeColumn();
  int16_t FetchColumn();

  CoreConnection& db_;
  OwnedText wanted_name_;
  OwnedText wanted_owner_;
  Cursor table_cursor_;
  bool has_ended_ = false;
  bool has_delivered_ = false;  // A row of the present table query.
  Position position_ = Position::kNone;
  CatalogCache::TableId cached_as_ = 0;
  std::array<Attribute, kTableFields> table_;
  Columns columns_;
};

}  // namespace qx::core
