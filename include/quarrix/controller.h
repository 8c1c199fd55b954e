// The interface between DBCORE and a database controller. DBCORE writes the statements; the
// controller runs them and returns sessions, databases, cursors, rows and errors. Its INIT_DRIVER
// returns one `ControllerCallback`. Texts are in the database's code page.
#pragma once

#include "quarrix/base.h"
#include "quarrix/host_services.h"
#include "quarrix/records.h"

// Operation codes, each with the object that it takes.
QX_CONSTANTS(int16_t,
             CTL_NOP = 0,             // any: does nothing
             CTL_LOGIN = 1,           // log-in request: makes a session, its `child`
             CTL_LOGOUT = 2,          // session: disconnects and frees it
             CTL_LIST_OPEN = 3,       // session: begins a list of databases
             CTL_LIST_NEXT = 4,       // session: steps, or replies with a `list_part`
             CTL_LIST_CLOSE = 5,      // session: ends the list
             CTL_OPEN_DB = 6,         // session: makes a database, its `child`
             CTL_CLOSE_DB = 7,        // database: frees it
             CTL_ADD_COL_SIZE = 8,    // database: adds a column size to a running total
             CTL_EXEC_QUERY = 9,      // database: runs or prepares `text`; may make a cursor
             CTL_EXEC = 10,           // database: does the work that the keys in `text` name
             CTL_DESCRIBE_COL = 11,   // cursor: gives a column's name, type and length
             CTL_PREPARE_COL = 12,    // cursor: likewise, and chooses from `type_mask`
             CTL_SET_COL_TYPE = 13,   // cursor: sets a column's `output_type`
             CTL_BIND_PARAM = 14,     // cursor: binds a parameter to `data`
             CTL_RUN = 15,            // cursor: opens or executes the prepared statement
             CTL_FETCH = 16,          // cursor: moves to the next row
             CTL_GET_DATA = 17,       // cursor: delivers a column of that row
             CTL_ROW_REF = 18,        // cursor: gives a text that names that row
             CTL_CLOSE_RESULT = 19,   // cursor: ends the result
             CTL_RELEASE_CURSOR = 20  // cursor: frees it
);

// The statuses that all controllers share; each has more of its own. A failure fills the error
// record of the request, or of a cursor's database.
QX_CONSTANTS(int16_t,
             CTL_STATUS_OK = 0,              // Success.
             CTL_STATUS_END_OF_DATA = 1,     // No further item or row.
             CTL_STATUS_IN_USE = 21,         // The database still has a cursor.
             CTL_STATUS_NO_MEMORY = 33,      // Out of memory.
             CTL_STATUS_BAD_OPERATION = 64,  // No such operation; nothing is recorded.
             CTL_STATUS_BAD_OBJECT = 66,     // Null, too small, of another kind, or not freed.
             CTL_STATUS_NOT_A_CURSOR = 76    // Neither a cursor nor a data chunk.
);

// Values of `CtlHead.signature`. A freed object has 0.
QX_CONSTANTS(uint16_t, CTL_SIGNATURE_SESSION = 0xAB1D, CTL_SIGNATURE_DATABASE = 0xDB1D,
             CTL_SIGNATURE_CURSOR = 0xCB1D, CTL_SIGNATURE_CHUNK = 0xCE1D);

// Bits of `statement_flags`, which DBCORE sets. The other bits are its own.
QX_CONSTANTS(uint16_t,
             CTL_FLAG_RETURNS_ROWS = 0x0002,  // The statement has a result.
             CTL_FLAG_SECOND_GROUP = 0x0004,  // EEDMCTL: use the second group of sections.
             CTL_FLAG_TRANSACTION = 0x0010,   // In a transaction; EEDMCTL: count the rows.
             CTL_FLAG_TIME_STAMP = 0x0020,    // With it: the last column stamps the row.
             CTL_FLAG_ONE_ROW = 0x0040,       // Exactly one row must be affected.
             CTL_FLAG_CATALOG = 0x0080,       // Translate the columns that hold types.
             CTL_FLAG_RUN = 0x0100,           // CTL_RUN follows, unless this is cleared.
             CTL_FLAG_RELEASE = 0x0200,       // CTL_RELEASE_CURSOR follows that.
             CTL_FLAG_REPLY = 0x0400,         // DBCORE wants the reply, not the cursor.
             CTL_FLAG_SPLIT_DATES = 0x1000,   // MSSCTL: day 0 is a time, time 0 a date.
             CTL_FLAG_HOLD_MESSAGE = 0x2000   // DBCORE's setup flag "HM".
);

// Output types: the forms of column values and parameters. Dates and times are ASCII digits,
// YYYYMMDD and then hhmmss with any fractions; a length of -n means n time digits and no date.
QX_CONSTANTS(uint8_t,
             CTL_TYPE_BOOLEAN = 1,        // A word, 0 or 1.
             CTL_TYPE_DOUBLE = 2,         // 64 bits.
             CTL_TYPE_FLOAT = 3,          // 32 bits.
             CTL_TYPE_LONG = 4,           // 32 bits, signed.
             CTL_TYPE_SHORT = 5,          // 16 bits, signed.
             CTL_TYPE_USHORT = 6,         // 16 bits, unsigned.
             CTL_TYPE_PACKED = 7,         // Packed digits; their scale is in `scale`.
             CTL_TYPE_VARYING_TEXT = 8,   // Counted by `data_length`.
             CTL_TYPE_FIXED_TEXT = 9,     // Counted by `data_length`.
             CTL_TYPE_BYTES = 10,         // Counted by `data_length`.
             CTL_TYPE_DATETIME = 11,      // Date digits, then time digits.
             CTL_TYPE_DATE = 12,          // Date digits.
             CTL_TYPE_TIME = 13,          // Time digits.
             CTL_TYPE_DAYS = 14,          // Date digits, of which DBCORE makes a day number.
             CTL_TYPE_SECONDS = 15,       // Time digits, of which DBCORE makes seconds.
             CTL_TYPE_FIRST_NATIVE = 22,  // From here on, the forms of one controller.
             CTL_TYPE_LAST_NATIVE = 31    // The highest output type.
);

// Values of `CtlErrorRecord.text_length` and `stamp_length`.
QX_CONSTANTS(int16_t,
             CTL_TEXT_IS_KEY = -1,  // The text is a key of DBCORE's message file.
             CTL_STAMP_LENGTH = 16  // YYYYMMDDhhmmss and hundredths.
);

// Values of `CtlErrorRecord.capture_kind`. EEDMCTL uses only the first.
QX_CONSTANTS(int16_t, CTL_CAPTURE_NONE = 0, CTL_CAPTURE_LIBRARY_ERROR = -1111,
             CTL_CAPTURE_SERVER_MESSAGES = -2222, CTL_CAPTURE_SUPPRESSED = -3333);

// Values of `CtlConnectionFields.list_part`. Parts 1 to the last are the texts of the current item.
QX_CONSTANTS(int16_t, CTL_LIST_STEP = 0, CTL_LIST_LAST_PART = 4);

// The `CtlCursorFields.null_flag` of a null value or a nullable column; otherwise it is 0.
QX_CONSTANTS(int16_t, CTL_NULL = -1);

typedef struct CtlRequest CtlRequest;

// Does an operation (CTL_*) on an object and answers a status (CTL_STATUS_*).
typedef int16_t (*ControllerCallback)(int16_t operation, CtlRequest* request);

QX_BEGIN_RECORDS

typedef struct CtlErrorRecord {
  const char* text;      // A message from the database, or a key.
  int16_t text_length;   // Or CTL_TEXT_IS_KEY.
  int16_t stamp_length;  // CTL_STAMP_LENGTH, or 0 without a time stamp.
  const char* stamp;     // When the failure was recorded; at the start of `buffer`.
  char* buffer;          // Belongs to the object.
  uint16_t buffer_size;
  int16_t status;         // Of the operation that failed.
  int16_t native_number;  // The database's own number for the failure.
  int16_t capture_kind;   // CTL_CAPTURE_*
  int32_t position;       // DBCORE's: where a template went wrong.
  int32_t detail;         // A row count or the like, or 0.
} CtlErrorRecord;

QX_END_RECORDS

// Lies directly in front of the log-in request, of each session and of each database. Cursors and
// data chunks have none; they reach the host through their database.
typedef struct CtlPrefix {
  HostServices* host;  // A controller copies it from the parent into each new prefix.
  void* core;          // DBCORE's own state, which controllers leave alone.
} CtlPrefix;

// The start of every object. A data chunk of a cursor is this head and then its data.
typedef struct CtlHead {
  ControllerCallback callback;  // Copied from the parent.
  CtlRequest* parent;           // That of a session is the log-in request's own.
  union {
    CtlRequest* child;      // The session, database or cursor that the last operation made.
    struct CtlHead* chunk;  // Of a cursor: its newest data chunk. Of a chunk: the next older one.
    void* list_scratch;     // Of a session in a list operation: `list_state_size` bytes.
  };
  union {
    CtlRequest* next;             // Of a database: its first cursor. Of a cursor: the next one.
    struct CtlHead* newer_chunk;  // Of a chunk.
  };
  void* reserved_pointer;
  void* core_value;    // DBCORE's; copied from the parent into sessions and databases.
  uint16_t signature;  // CTL_SIGNATURE_*
  uint16_t reserved_word;
  uint32_t size;  // As allocated, without the prefix.
} CtlHead;

// The fields of the log-in request, a session or a database.
typedef struct CtlConnectionFields {
  CtlErrorRecord error;
  uint16_t list_state_size;  // The scratch that the controller needs for a list.
  int16_t list_part;         // For CTL_LIST_NEXT: CTL_LIST_STEP, or the text that is wanted.
  int16_t core_word;         // DBCORE's; 0 for plain statements.
  uint16_t statement_flags;  // CTL_FLAG_*, for CTL_EXEC_QUERY and CTL_EXEC.
} CtlConnectionFields;

// What DBCORE keeps of a query's result columns. Controllers leave it alone.
typedef struct CtlRowRecord {
  ColumnSet columns;         // As the host received it.
  int16_t last_table;        // The highest table index among the columns.
  int16_t comparable_count;  // The columns whose type can identify a row.
  int16_t failed_count;      // The columns that failed in the last fetch.
  int16_t matched_count;     // The comparable columns that did not.
} CtlRowRecord;

// The fields of a cursor.
typedef struct CtlCursorFields {
  uint16_t statement_flags;  // CTL_FLAG_*, which DBCORE copies from the database.
  int16_t visible_columns;
  union {
    int16_t column;           // The column or parameter to act on, from 1.
    int16_t fetch_direction;  // For CTL_FETCH: DIRECTION_*
  };
  int16_t reserved;  // CTL_DESCRIBE_COL sets it to 0.
  union {
    uint32_t type_mask;      // For CTL_PREPARE_COL: bit t allows output type t.
    const char* remark;      // After CTL_DESCRIBE_COL: empty or null.
    int32_t fetch_argument;  // For CTL_FETCH.
  };
  const void* data;       // A column's name or value, a parameter's value, or a row reference.
  int16_t data_length;    // Negative for time digits without a date.
  uint8_t default_type;   // The column's own output type.
  uint8_t output_type;    // The one that was chosen, asked for or delivered.
  int16_t column_length;  // Or a decimal's precision.
  int16_t scale;
  int16_t value_size;  // The bytes that a value of `output_type` needs.
  int16_t null_flag;   // CTL_NULL or 0.
  CtlRowRecord row;
} CtlCursorFields;

// The log-in request, and the start of every session, database and cursor, none of which is
// smaller than this. What follows it is the controller's own.
struct CtlRequest {
  CtlHead head;
  char* text;      // A setup text or a statement; the start of the object's text buffer.
  char* text_end;  // The end of that buffer.
  uint32_t text_length;
  union {
    const char* reply;                 // To a log-in, an open or a list operation.
    const int16_t* parameter_numbers;  // For CTL_EXEC_QUERY: one for each marker in `text`.
  };
  union {
    int16_t reply_length;
    int16_t parameter_count;
  };
  uint16_t reserved;
  HostRef buffer_ref;  // Names `buffer` when the host has handle memory.
  void* buffer;        // A data buffer that the controller may attach.
  uint32_t buffer_size;
  union {
    CtlConnectionFields connection;
    CtlCursorFields cursor;
  };
};
