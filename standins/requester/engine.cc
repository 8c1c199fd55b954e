#include "standins/requester/engine.h"

#include <chrono>
#include <utility>

#include "platform/ascii.h"
#include "standins/requester/columns.h"
#include "standins/requester/failure.h"

namespace qx::requester {
namespace {

constexpr std::chrono::milliseconds kLockWait{2000};

constexpr const char* kSetup[] = {
    "PRAGMA case_sensitive_like = ON",
    "CREATE TEMP TABLE SYSTABLES (NAME VARCHAR(128) COLLATE NOCASE, CREATOR VARCHAR(8), "
    "KIND VARCHAR(8), COLCOUNT SMALLINT, REMARKS VARCHAR(254), QUALIFIER VARCHAR(8))",
    "CREATE TEMP TABLE SYSCOLUMNS (TBNAME VARCHAR(128) COLLATE NOCASE, "
    "NAME VARCHAR(128) COLLATE NOCASE, COLNO SMALLINT, COLTYPE VARCHAR(10), LENGTH SMALLINT, "
    "SCALE SMALLINT, NULLS CHAR(1), CODEPAGE SMALLINT, REMARKS VARCHAR(254), OPTIONS VARCHAR(8))",
};

bool IsText(SqlType type) { return type == SQL_CHAR || HasLengthWord(type); }

ColumnType TypeOfExpression(sqlite::Statement& statement, int column) {
  if (StartsWithIgnoringCase(statement.ColumnName(column), "COUNT (")) {
    return *ParseColumnType("INTEGER");
  }
  return *ParseColumnType(statement.FirstValueIsText(column) ? "VARCHAR(4000)" : "FLOAT");
}

}  // namespace

Engine::Engine(const std::string& path, uint16_t code_page, std::string user)
    : db_(path, sqlite::Database::IfAbsent::kCreate),
      code_page_(code_page),
      user_(std::move(user)) {
  db_.WaitWhenLocked(kLockWait);
  db_.AddCollation<CompleteTimestamp>(kTimestampCollation);
  for (const char* sql : kSetup) db_.Run(sql);
}

void Engine::Prepare(int section, std::string_view sql) {
  sections_.erase(section);
  Translation translation = Translate(sql, creators_, user_);
  sqlite::Statement statement = db_.Prepare(translation.sql);
  sections_.emplace(section, Section{std::move(translation), std::move(statement)});
}

void Engine::Describe(int section, Sqlda& result) {
  Section& prepared = Prepared(section);
  result.used = static_cast<int16_t>(prepared.visible_columns());
  if (result.used > result.capacity) return;
  for (int i = 0; i < result.used; ++i) DescribeColumn(prepared, i, result.variables()[i]);
}

// Any column may be null, if only through an outer join.
void Engine::DescribeColumn(Section& section, int column, SqlVariable& variable) {
  std::optional<ColumnType> type = ParseColumnType(section.statement.DeclaredType(column));
  if (!type) type = TypeOfExpression(section.statement, column);

  variable = {.type = static_cast<int16_t>(type->type | SQL_NULLABLE), .length = type->length};
  if (type->type == SQL_DECIMAL) variable.length = DecimalLength(type->length, type->scale);
  if (IsText(type->type) && !type->is_bit_data) variable.code_page = code_page_;
  variable.name_length = static_cast<int16_t>(
      section.statement.ColumnName(column).copy(variable.name, sizeof(variable.name)));
}

void Engine::Open(int section, std::span<const SqlVariable> input) {
  Section& cursor = Prepared(section);
  if (!cursor.translation.is_query) throw Failure{Code::kWrongStatement};
  cursor.rows.reset();
  Bind(cursor, input);
  std::vector<sqlite::Row> rows;
  while (cursor.statement.Step()) rows.push_back(cursor.statement.CurrentRow());
  cursor.rows = std::move(rows);
  cursor.fetched = 0;
}

void Engine::Fetch(int section, std::span<const SqlVariable> output) {
  Section& cursor = Prepared(section);
  if (!cursor.rows) throw Failure{Code::kCursorClosed};
  if (std::ssize(output) != cursor.visible_columns()) throw Failure{Code::kBadVariable};
  if (cursor.fetched++ >= cursor.rows->size()) throw Failure{Code::kNoRow};
  const sqlite::Row& row = (*cursor.rows)[cursor.fetched - 1];
  for (size_t i = 0; i < output.size(); ++i) WriteVariable(row[i], output[i]);
}

void Engine::Close(int section) { Prepared(section).rows.reset(); }

int Engine::Execute(int section, std::span<const SqlVariable> input) {
  Section& change = Prepared(section);
  if (change.translation.is_query) throw Failure{Code::kWrongStatement};
  if (!db_.in_transaction()) db_.Run("BEGIN");
  Bind(change, input);
  change.statement.Step();
  const int changes = db_.changes();
  if (const auto& created = change.translation.creates) {
    creators_.Record(created->first, created->second);
  }
  if (change.translation.drops) creators_.Forget(*change.translation.drops);
  return changes;
}

void Engine::Commit() {
  if (db_.in_transaction()) db_.Run("COMMIT");
}

// The rows that the cursors hold may be gone.
void Engine::Rollback() {
  if (db_.in_transaction()) db_.Run("ROLLBACK");
  for (auto& [number, section] : sections_) section.rows.reset();
}

Engine::Section& Engine::Prepared(int section) {
  const auto found = sections_.find(section);
  if (found == sections_.end()) throw Failure{Code::kNotPrepared};
  return found->second;
}

void Engine::Bind(Section& section, std::span<const SqlVariable> input) {
  const Translation& translation = section.translation;
  sqlite::Row values;
  for (const SqlVariable& variable : input) values.push_back(ReadVariable(variable));
  if (translation.current_of) values.push_back(CurrentRowNumber(*translation.current_of));
  if (std::ssize(values) != section.statement.parameter_count()) {
    throw Failure{Code::kUnboundMarker};
  }
  if (translation.reads_catalog) RefreshCatalog();
  section.statement.Bind(values);
}

sqlite::Value Engine::CurrentRowNumber(int section) {
  const Section& cursor = Prepared(section);
  if (!cursor.rows) throw Failure{Code::kCursorClosed};
  if (!cursor.translation.has_row_numbers) throw Failure{Code::kNotForUpdate};
  if (cursor.fetched == 0 || cursor.fetched > cursor.rows->size()) {
    throw Failure{Code::kNoCurrentRow};
  }
  return (*cursor.rows)[cursor.fetched - 1].back();
}

void Engine::RefreshCatalog() {
  db_.Run("DELETE FROM SYSTABLES");
  db_.Run("DELETE FROM SYSCOLUMNS");
  db_.Run(std::string("INSERT INTO SYSTABLES (NAME, CREATOR, KIND, COLCOUNT) "
                      "SELECT t.name, (SELECT c.CREATOR FROM ") +
          kCreatorsTable +
          " c WHERE c.NAME = t.name), upper(t.type), "
          "(SELECT count(*) FROM pragma_table_info(t.name)) FROM main.sqlite_schema t "
          "WHERE t.type IN ('table', 'view') AND t.name <> " +
          kCreatorsTableName);
  for (const sqlite::Row& column :
       db_.Run("SELECT c.type, t.NAME, c.name, c.cid, iif(c.\"notnull\", 'N', 'Y') "
               "FROM SYSTABLES t, pragma_table_info(t.NAME) c")) {
    const ColumnType type =
        ParseColumnType(std::get<std::string>(column[0])).value_or(*ParseColumnType("FLOAT"));
    const int64_t code_page = IsText(type.type) && !type.is_bit_data ? code_page_ : 0;
    db_.Run(
        "INSERT INTO SYSCOLUMNS (TBNAME, NAME, COLNO, NULLS, COLTYPE, LENGTH, SCALE, CODEPAGE) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {column[1], column[2], column[3], column[4], std::string(type.name), int64_t{type.length},
         int64_t{type.scale}, code_page});
  }
}

}  // namespace qx::requester
