// The client library that IFXDRV calls. This one is a stand-in, which executes the statements on
// SQLite; docs/informix-driver.md has its settings and limits.
//
// A process has one current database, and one set of named statements and cursors. A call without
// a result leaves its outcome for WCOPYSQLCASTRUCT.
#pragma once

#include "quarrix/base.h"

// The SQLCODEs that a caller can rely on. Any other failure is some negative 16-bit number.
QX_CONSTANTS(int32_t, SQLCODE_OK = 0, SQLCODE_NOT_FOUND = 100, SQLCODE_NO_COLUMN = -217,
             SQLCODE_NO_LOG = -256, SQLCODE_BLOB_LITERAL = -617);

// Column types, as in syscolumns.coltype, where SQLNONULL may be added.
QX_CONSTANTS(int16_t, SQLCHAR = 0, SQLSMINT = 1, SQLINT = 2, SQLFLOAT = 3, SQLSMFLOAT = 4,
             SQLDECIMAL = 5, SQLSERIAL = 6, SQLDATE = 7, SQLMONEY = 8, SQLDTIME = 10, SQLBYTES = 11,
             SQLTEXT = 12, SQLVCHAR = 13, SQLINTERVAL = 14, SQLNONULL = 256);

// The length of a DECIMAL or MONEY column: its precision * 256 + its scale.
QX_INLINE int32_t EsqlDecimalLength(int precision, int scale) { return precision * 256 + scale; }
QX_INLINE int EsqlPrecisionOf(int32_t length) { return length / 256; }
QX_INLINE int EsqlScaleOf(int32_t length) { return length % 256; }

// The length of a VARCHAR column: its shortest * 256 + its longest.
QX_INLINE int EsqlLongestOf(int32_t length) { return length % 256; }

// The length of a DATETIME or INTERVAL column, its qualifier: the number of its digits * 256 + its
// first field * 16 + its last field.
QX_INLINE int32_t EsqlQualifier(int digits, int first_field, int last_field) {
  return digits * 256 + first_field * 16 + last_field;
}
QX_INLINE int EsqlDigitsOf(int32_t qualifier) { return qualifier / 256; }
QX_INLINE int EsqlFirstFieldOf(int32_t qualifier) { return qualifier % 256 / 16; }
QX_INLINE int EsqlLastFieldOf(int32_t qualifier) { return qualifier % 16; }

// The forms in which a value can be fetched. SQLDTIME and SQLINTERVAL give an `EsqlTime`.
QX_CONSTANTS(int16_t,
             CCHARTYPE = 100,     // Padded with blanks, then a NUL.
             CSHORTTYPE = 101,    // int16_t
             CLONGTYPE = 103,     // int32_t
             CFLOATTYPE = 104,    // float
             CDOUBLETYPE = 105,   // double
             CDECIMALTYPE = 107,  // EsqlDecimal
             CDATETYPE = 110,     // int32_t, for WRFMTDATE
             CMONEYTYPE = 111,    // EsqlDecimal
             CLOCATORTYPE = 113,  // EsqlLocator
             CVCHARTYPE = 114     // Ended by a NUL.
);

QX_CONSTANTS(int16_t, ESQL_NULL = -1);  // An indicator; 0 stands for a value.
QX_CONSTANTS(int32_t, ESQL_LIBRARY_ALLOCATES = -1, ESQL_TIME_TEXT_SIZE = 26);

struct EsqlOutcome {
  int32_t sqlcode;
  char sqlerrm[73];  // What a failure is about.
  char sqlwarn1;     // 'W' after WIQDATABASE of a logged database.
  char sqlwarn2;     // 'W' after WIQDATABASE of an ANSI database.
};

struct EsqlDecimal {
  int16_t scale;    // The digits behind the point.
  int16_t length;   // Of `digits`.
  char digits[44];  // '-' if negative, then at least `scale` digits. No point and no NUL.
};

struct EsqlTime {
  uint16_t qualifier;  // Set by the caller, as EsqlQualifier makes it.
  char text[ESQL_TIME_TEXT_SIZE];
};

// Start with a null `buffer` and a `capacity` of ESQL_LIBRARY_ALLOCATES. Fetches then allocate and
// grow the buffer, and the caller gives the last one to free().
struct EsqlLocator {
  int32_t status;
  int32_t indicator;
  int32_t capacity;
  int32_t size;
  char* buffer;
};

// WIQDSCRIBE gives column types, with lengths as in syscolumns.collength. For a fetch, the caller
// gives forms, sizes and places. A null without an indicator or a locator is a failure.
struct EsqlColumn {
  int16_t sqltype;
  int32_t sqllen;
  void* sqldata;
  int16_t* sqlind;
  const char* sqlname;
};

struct EsqlDescriptor {
  int16_t sqld;
  EsqlColumn* sqlvar;
};

QX_EXPORT void WCOPYSQLCASTRUCT(EsqlOutcome* outcome);

// Fills `names` with at most `room` texts that lie in `area`. Answers a SQLCODE.
QX_EXPORT int32_t WSQGETDBS(int16_t* count, char** names, int16_t room, char* area, int32_t size);
QX_EXPORT void WIQDATABASE(const char* name);
QX_EXPORT void WIQDBCLOSE(void);
QX_EXPORT void WESQLEXIT(void);

// The end of a transaction closes every cursor.
QX_EXPORT void WIQBEGINWORK(void);
QX_EXPORT void WIQCOMMIT(void);
QX_EXPORT void WIQROLLBACK(void);

// Both run a statement at once.
QX_EXPORT void WIQSTMNT(const char* text);
QX_EXPORT void WIQEXIMM(const char* text);

// Fetches the first row of a query. `values` stand for its question marks.
QX_EXPORT void WIQSLCT(const char* text, int16_t count, const char* const* values,
                       const EsqlDescriptor* into);

// The descriptor is the library's, and lasts as long as the statement. Freeing a statement also
// ends its cursors; freeing or closing what is not there succeeds.
QX_EXPORT void WIQPREPARE(const char* statement, const char* text);
QX_EXPORT void WIQDSCRIBE(const char* statement, const EsqlDescriptor** descriptor);
QX_EXPORT void WIQXECUTE(const char* statement);
QX_EXPORT void WIQFREE(const char* statement);

QX_EXPORT void WIQDDCLCUR(const char* cursor, const char* statement);
QX_EXPORT void WIQCOPEN(const char* cursor, int16_t count, const char* const* values);
QX_EXPORT void WIQNFTCH(const char* cursor, const EsqlDescriptor* into);
QX_EXPORT void WIQCLOSE(const char* cursor);

// The bytes that a form takes for a column of this length; 0 if it is no form.
QX_EXPORT int32_t WRTYPMSIZE(int16_t form, int32_t length);

// Copies `count` characters without their trailing blanks, and adds a NUL.
QX_EXPORT void WLDCHAR(const char* from, int32_t count, char* to);

// These answer 0, or a negative number. A message ends in a newline and may hold one "%s". A date
// pattern is made of dd, ddd, mm, mmm, yy and yyyy, with any other characters between them.
QX_EXPORT int32_t WRGETMSG(int16_t number, char* text, int16_t size);
QX_EXPORT int32_t WRFMTDATE(int32_t date, const char* pattern, char* text);
QX_EXPORT int32_t WDTTOASC(const EsqlTime* value, char* text);
QX_EXPORT int32_t WINTOASC(const EsqlTime* value, char* text);
QX_EXPORT int32_t WDECTODBL(const EsqlDecimal* value, double* result);
