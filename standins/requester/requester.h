// PCDRDLL, the EEDM database requester, as EEDMCTL and DIREDIT call it. docs/eedm.md describes the
// stand-in that is built from this folder.
//
// A service that takes an `Sqlca` leaves its outcome there and, unless it says otherwise, returns 0
// once it has done so. Texts are bytes in the database's code page.

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "quarrix/base.h"

// The codes that callers tell apart. Negative ones are failures.
inline constexpr int32_t SQLCODE_NO_ROW = 100;
inline constexpr int32_t SQLCODE_DIRECTORY_EMPTY = 1057;
inline constexpr int32_t SQLCODE_NOT_PREPARED = -514;
inline constexpr int32_t SQLCODE_NEEDS_RESTART = -1015;
inline constexpr int32_t SQLCODE_NO_DIRECTORY = -1031;

struct Sqlca {
  char head[12];
  int32_t code;
  char subject[80];  // What the failure is about, for RqMessageText.
  int32_t other_counts[3];
  int32_t row_count;  // The rows that a statement changed.
  char tail[24];
};
static_assert(sizeof(Sqlca) == 136 && offsetof(Sqlca, row_count) == 108);

// The types of a variable. With SQL_NULLABLE added, it has an indicator.
enum SqlType : int16_t {
  SQL_NO_TYPE = 0,
  SQL_DATE = 384,
  SQL_TIME = 388,
  SQL_TIMESTAMP = 392,
  SQL_VARCHAR = 448,  // A length word, then the text.
  SQL_CHAR = 452,
  SQL_LONG_VARCHAR = 456,  // Likewise.
  SQL_C_STRING = 460,
  SQL_FLOAT = 480,
  SQL_DECIMAL = 484,  // Its length has the precision in the low byte and the scale in the high.
  SQL_INTEGER = 496,
  SQL_SMALLINT = 500,
};
inline constexpr int16_t SQL_NULLABLE = 1;

constexpr SqlType BaseType(int16_t type) { return static_cast<SqlType>(type & ~SQL_NULLABLE); }
constexpr bool HasLengthWord(SqlType type) {
  return type == SQL_VARCHAR || type == SQL_LONG_VARCHAR;
}
constexpr int16_t DecimalLength(int precision, int scale) {
  return static_cast<int16_t>(scale << 8 | precision);
}
constexpr int16_t DecimalPrecision(int16_t length) { return length & 0xFF; }
constexpr int16_t DecimalScale(int16_t length) { return length >> 8 & 0xFF; }
constexpr int16_t DecimalBytes(int16_t length) { return DecimalPrecision(length) / 2 + 1; }

struct SqlVariable {
  int16_t type;
  int16_t length;
  union {
    void* data;
    uint16_t code_page;  // After DESCRIBE, of a text column; 0 for bit data.
  };
  int16_t* indicator;  // Negative for a null.
  int16_t name_length;
  char name[30];
};

// Its variables follow it.
struct alignas(SqlVariable) Sqlda {
  std::span<SqlVariable> variables() {
    return {reinterpret_cast<SqlVariable*>(this + 1), static_cast<size_t>(capacity)};
  }

  char eye_catcher[8];
  int32_t size;
  int16_t capacity;
  int16_t used;  // After PREPARE or DESCRIBE, the result's columns, even if they did not fit.
};

// Names the package that a program was bound as.
struct ProgramId {
  char header[8];
  char creator[8];
  char name[8];
  char token[8];
  char version[8];
};

enum class SqlCall : uint16_t {
  kClose = 20,
  kCommit = 21,
  kDescribe = 22,
  kExecuteImmediate = 23,
  kExecute = 24,
  kFetch = 25,
  kOpen = 26,
  kPrepare = 27,
  kRollback = 28,
};

enum class LogOnKind : uint16_t { kUser = 1, kNode = 2 };

// The texts are padded with blanks.
#pragma pack(push, 1)
struct DirectoryEntry {
  char alias[8];
  char database[8];
  char node[8];
  char reserved[20];
  char comment[30];
  uint16_t code_page;  // 0 for none.
  uint8_t adapter;
};
#pragma pack(pop)
static_assert(sizeof(DirectoryEntry) == 77);

inline constexpr uint16_t SYSTEM_DIRECTORY = 0;  // The character '0' names it as well.

// ---- Statements: start, name the descriptor and the text as needed, call, stop.

QX_EXPORT int16_t RqStartStatement(const ProgramId* program, uint32_t reserved, Sqlca* sqlca);
QX_EXPORT int16_t RqUseSqlda(uint16_t id, Sqlda* sqlda, uint32_t reserved);
QX_EXPORT int16_t RqStatementText(uint16_t length, const char* text, uint32_t reserved);
QX_EXPORT int16_t RqCall(SqlCall call, uint16_t section, uint16_t input_id, uint16_t output_id,
                         uint32_t reserved);
QX_EXPORT int16_t RqStopStatement(uint32_t reserved);

// A line width that breaks the message nowhere.
inline constexpr uint16_t RQ_UNBROKEN_LINE = 0;

// Writes a line that ends in CR LF and a NUL, and gives its length; or -1 if it has none.
QX_EXPORT int16_t RqMessageText(uint16_t size, uint16_t line_width, const Sqlca* sqlca,
                                char* buffer);

// ---- Users and databases. A process uses one database at a time.

// Gives 0 if the password is the user's.
QX_EXPORT int16_t RqLogOn(uint16_t user_length, uint16_t password_length, uint16_t node_length,
                          LogOnKind kind, uint16_t scope, const char* user, const char* password,
                          const char* node);

QX_EXPORT int16_t RqStartUsing(uint16_t password_length, uint16_t alias_length, char use_mode,
                               Sqlca* sqlca, const char* password, const char* alias);
QX_EXPORT int16_t RqRestart(const char* alias, Sqlca* sqlca);
QX_EXPORT int16_t RqRestartCounted(uint16_t password_length, uint16_t alias_length, Sqlca* sqlca,
                                   const char* password, const char* alias);

// The first commits what is pending, and the second drops it.
QX_EXPORT int16_t RqStopUsing(Sqlca* sqlca);
QX_EXPORT int16_t RqAbandonUse();

// ---- The directory of databases.

QX_EXPORT int16_t RqOpenScan(uint16_t directory, uint16_t* scan, uint16_t* count, Sqlca* sqlca);
// The entry lasts until its scan is closed.
QX_EXPORT int16_t RqNextEntry(uint16_t scan, const DirectoryEntry** entry, Sqlca* sqlca);
QX_EXPORT int16_t RqCloseScan(uint16_t scan, Sqlca* sqlca);

QX_EXPORT int16_t RqCatalog(uint16_t comment_length, uint16_t node_length, uint16_t alias_length,
                            uint16_t database_length, char adapter, uint16_t code_page,
                            uint16_t entry_type, Sqlca* sqlca, const char* comment,
                            const char* node, const char* alias, const char* database);
QX_EXPORT int16_t RqUncatalog(uint16_t alias_length, Sqlca* sqlca, const char* alias);
