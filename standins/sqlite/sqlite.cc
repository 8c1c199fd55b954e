#include "standins/sqlite/sqlite.h"

#include "standins/sqlite/tokens.h"

namespace qx::sqlite {
namespace {

using Kind = Error::Kind;

// SQLite has one code for most failures, so only the message tells them apart. The subject stands
// between `before` and `after`.
struct Wording {
  std::string_view before;
  std::string_view after;
  Kind kind;
};

constexpr Wording kWordings[] = {
    {"near \"", "\": syntax error", Kind::kSyntax},
    {"unrecognized token: \"", "\"", Kind::kSyntax},
    {"incomplete input", "", Kind::kSyntax},
    {"no such table: ", "", Kind::kNoTable},
    {"no such view: ", "", Kind::kNoTable},
    {"no such column: ", "", Kind::kNoColumn},
    {" has no column named ", "", Kind::kNoColumn},
    {"table ", " already exists", Kind::kAlreadyExists},
    {"view ", " already exists", Kind::kAlreadyExists},
    {"index ", " already exists", Kind::kAlreadyExists},
    {"NOT NULL constraint failed: ", "", Kind::kNullValue},
    {"UNIQUE constraint failed: ", "", Kind::kDuplicateKey},
    {"CHECK constraint failed: ", "", Kind::kCheckFailed},
    {"", "is locked", Kind::kLocked},
    {"unable to open database file", "", Kind::kCannotOpen},
};

std::string_view OrEmpty(const char* text) { return text != nullptr ? text : ""; }

struct Binder {
  int operator()(std::monostate) const { return sqlite3_bind_null(statement, number); }
  int operator()(int64_t value) const { return sqlite3_bind_int64(statement, number, value); }
  int operator()(double value) const { return sqlite3_bind_double(statement, number, value); }
  int operator()(const std::string& text) const {
    return sqlite3_bind_text64(statement, number, text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8);
  }
  int operator()(const Blob& blob) const {
    return sqlite3_bind_blob64(statement, number, blob.bytes.data(), blob.bytes.size(),
                               SQLITE_TRANSIENT);
  }

  sqlite3_stmt* statement;
  int number;
};

}  // namespace

std::optional<double> NumberIn(const Value& value) {
  if (const auto* integer = std::get_if<int64_t>(&value)) return static_cast<double>(*integer);
  if (const auto* real = std::get_if<double>(&value)) return *real;
  return std::nullopt;
}

std::optional<std::string_view> BytesIn(const Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* blob = std::get_if<Blob>(&value)) return blob->bytes;
  return std::nullopt;
}

Error::Error(sqlite3* db) : std::runtime_error(sqlite3_errmsg(db)) {
  const std::string_view message = what();
  for (const auto& [before, after, kind] : kWordings) {
    const size_t start = message.find(before);
    if (start == std::string_view::npos) continue;
    std::string_view subject = message.substr(start + before.size());
    if (!subject.ends_with(after)) continue;
    subject.remove_suffix(after.size());
    kind_ = kind;
    subject_ = subject;
    return;
  }
}

Statement::Statement(sqlite3* db, std::string_view sql) {
  sqlite3_stmt* compiled = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, sql.empty() ? "" : sql.data(), static_cast<int>(sql.size()), &compiled,
                         &tail) != SQLITE_OK) {
    throw Error(db);
  }
  statement_.reset(compiled);
  if (compiled == nullptr) throw Error(Kind::kSyntax, "the statement is empty");
  if (!Tokenize(sql.substr(tail - sql.data())).empty()) {
    throw Error(Kind::kSyntax, "only one statement can be run at a time");
  }
}

void Statement::Bind(const Row& parameters) {
  sqlite3_reset(get());
  sqlite3_clear_bindings(get());
  int number = 0;
  for (const Value& value : parameters) {
    if (std::visit(Binder{get(), ++number}, value) != SQLITE_OK) {
      throw Error(sqlite3_db_handle(get()));
    }
  }
}

bool Statement::Step() {
  const int result = sqlite3_step(get());
  if (result != SQLITE_ROW && result != SQLITE_DONE) throw Error(sqlite3_db_handle(get()));
  return result == SQLITE_ROW;
}

bool Statement::FirstValueIsText(int column) {
  Bind({});
  bool has_row = Step();
  while (has_row && IsNull(column)) has_row = Step();
  const bool is_text = has_row && sqlite3_column_type(get(), column) == SQLITE_TEXT;
  Bind({});
  return is_text;
}

std::string_view Statement::ColumnName(int column) const {
  return OrEmpty(sqlite3_column_name(get(), column));
}

std::string_view Statement::DeclaredType(int column) const {
  return OrEmpty(sqlite3_column_decltype(get(), column));
}

std::string_view Statement::Bytes(int column) const {
  const auto* bytes = static_cast<const char*>(sqlite3_column_blob(get(), column));
  return {bytes, static_cast<size_t>(sqlite3_column_bytes(get(), column))};
}

Value Statement::Column(int column) const {
  switch (sqlite3_column_type(get(), column)) {
    case SQLITE_INTEGER:
      return Integer(column);
    case SQLITE_FLOAT:
      return Real(column);
    case SQLITE_TEXT:
      return std::string(Bytes(column));
    case SQLITE_BLOB:
      return Blob{std::string(Bytes(column))};
    default:
      return {};
  }
}

Row Statement::CurrentRow() const {
  Row row(column_count());
  for (int column = 0; column < column_count(); ++column) row[column] = Column(column);
  return row;
}

Database::Database(const std::string& path, IfAbsent if_absent) {
  const int flags =
      SQLITE_OPEN_READWRITE | (if_absent == IfAbsent::kCreate ? SQLITE_OPEN_CREATE : 0);
  sqlite3* opened = nullptr;
  const int result = sqlite3_open_v2(path.c_str(), &opened, flags, nullptr);
  db_.reset(opened);
  if (result != SQLITE_OK) throw Error(opened);
  sqlite3_db_config(opened, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
  sqlite3_db_config(opened, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
}

void Database::WaitWhenLocked(std::chrono::milliseconds longest) const {
  sqlite3_busy_timeout(get(), static_cast<int>(longest.count()));
}

std::vector<Row> Database::Run(std::string_view sql, const Row& parameters) const {
  Statement statement = Prepare(sql);
  statement.Bind(parameters);
  std::vector<Row> rows;
  while (statement.Step()) rows.push_back(statement.CurrentRow());
  return rows;
}

}  // namespace qx::sqlite
