// SQLite for the stand-ins that execute statements: owners for its handles, and its failures sorted
// into the kinds that servers tell apart. Failures are thrown, and each stand-in turns them into
// its own numbers at its edge.
#pragma once

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qx::sqlite {

class Error : public std::runtime_error {
 public:
  enum class Kind {
    kSyntax,
    kNoTable,
    kNoColumn,
    kAlreadyExists,  // A table, view or index.
    kNullValue,      // In a NOT NULL column.
    kDuplicateKey,
    kCheckFailed,
    kLocked,
    kCannotOpen,
    kOther,
  };

  // The last failure on a connection.
  explicit Error(sqlite3* db);
  // One that a stand-in finds itself.
  Error(Kind kind, const std::string& message, std::string subject = {})
      : std::runtime_error(message), kind_(kind), subject_(std::move(subject)) {}

  Kind kind() const { return kind_; }
  // The name that the message is about, such as the missing table's; or empty.
  const std::string& subject() const { return subject_; }

 private:
  Kind kind_ = Kind::kOther;
  std::string subject_;
};

struct Blob {
  std::string bytes;

  bool operator==(const Blob&) const = default;
};

// Texts are bytes: nothing here checks or converts an encoding.
using Value = std::variant<std::monostate, int64_t, double, std::string, Blob>;
using Row = std::vector<Value>;

// An integer or a real, as a number; nothing for any other value.
std::optional<double> NumberIn(const Value& value);
// The bytes of a text or a blob; nothing for any other value. The view lasts as long as `value`.
std::optional<std::string_view> BytesIn(const Value& value);

class Statement {
 public:
  // Compiles one statement. A second one in `sql` is a syntax error.
  Statement(sqlite3* db, std::string_view sql);

  // Rewinds the statement and gives it these parameters. Any it leaves out are null.
  void Bind(const Row& parameters);

  // How many parameters the statement has: the highest number of a "?".
  int parameter_count() const { return sqlite3_bind_parameter_count(get()); }

  // Runs to the next row. False when there is none.
  bool Step();

  // Whether the first value in `column` that is not null is a text; false when there is none.
  // SQLite knows the type of an expression only by its values. The statement runs from the start
  // with null parameters, and is rewound after.
  bool FirstValueIsText(int column);

  int column_count() const { return sqlite3_column_count(get()); }
  std::string_view ColumnName(int column) const;
  // As in its table's definition; empty for an expression.
  std::string_view DeclaredType(int column) const;

  // Of the current row. The view lasts until the next step.
  bool IsNull(int column) const { return sqlite3_column_type(get(), column) == SQLITE_NULL; }
  int64_t Integer(int column) const { return sqlite3_column_int64(get(), column); }
  double Real(int column) const { return sqlite3_column_double(get(), column); }
  std::string_view Bytes(int column) const;
  Value Column(int column) const;
  Row CurrentRow() const;

  sqlite3_stmt* get() const { return statement_.get(); }

 private:
  std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement_{nullptr, sqlite3_finalize};
};

class Database {
 public:
  enum class IfAbsent { kFail, kCreate };

  // `path` is native. A name in double quotes is always a name, never a text.
  Database(const std::string& path, IfAbsent if_absent);

  Statement Prepare(std::string_view sql) const { return {get(), sql}; }

  // How long a statement waits for another connection's lock before it fails as locked.
  void WaitWhenLocked(std::chrono::milliseconds longest) const;

  // Adds a collation that orders texts by the keys that `kKey` gives them.
  template <auto kKey>
  void AddCollation(const char* name) const {
    sqlite3_create_collation(get(), name, SQLITE_UTF8, nullptr, CompareKeys<kKey>);
  }

  // Runs one statement to its end and gives its rows.
  std::vector<Row> Run(std::string_view sql, const Row& parameters = {}) const;

  // The rows that the last INSERT, UPDATE or DELETE changed.
  int changes() const { return sqlite3_changes(get()); }
  bool in_transaction() const { return sqlite3_get_autocommit(get()) == 0; }

  sqlite3* get() const { return db_.get(); }

 private:
  template <auto kKey>
  static int CompareKeys(void* /*unused*/, int a_size, const void* a, int b_size, const void* b) {
    const auto order = kKey(std::string_view(static_cast<const char*>(a), a_size)) <=>
                       kKey(std::string_view(static_cast<const char*>(b), b_size));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
  }

  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_{nullptr, sqlite3_close_v2};
};

}  // namespace qx::sqlite
