/* LANGSVC, the language services: moving through, classifying, comparing, searching, editing and
 * converting LMBCS text. docs/langsvc.md describes every call.
 *
 * What all calls have in common:
 *
 * - A count is in characters, or in bytes where it is called `byte_count`. TXS_TERMINATED stands
 *   for a text that ends at a zero byte.
 * - A cursor is the address of the caller's text pointer. It moves only on success.
 * - `size` holds the output's room on entry, and on return the size of the complete result without
 *   its terminator. When that did not fit the status is TXS_ERR_TRUNCATED.
 * - Predicates answer TXS_OK for true and TXS_FALSE for false.
 * - A bad handle, or a null pointer that is not marked optional, gives TXS_ERR_BAD_ARGUMENT, or 0
 *   from the calls that return a length.
 */

#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint16_t TxsStatus;
enum {
  TXS_OK = 0,
  TXS_END_OF_STRING = 0x1001,
  TXS_FALSE = 0x1003,
  TXS_AT_START = 0x1004,
  TXS_NOT_FOUND = 0x1005,
  TXS_TABLE_NOT_FOUND = 0x1007,
  TXS_ERR_TRUNCATED = 0xA000,
  TXS_ERR_UNKNOWN_NAME = 0xA005,
  TXS_ERR_TABLE_MISSING = 0xA006, /* A needed table is not bound, or is damaged. */
  TXS_ERR_BAD_SIGNATURE = 0xA007,
  TXS_ERR_BAD_ARGUMENT = 0xABAD,
  CLS_INIT_FAILED = 0xB001
};

typedef uint16_t TxsCount;
enum { TXS_TERMINATED = 0xFFFF }; /* -1 as a TxsCount. */

/* The sets that have a table or a rule of their own. TXS_CHARSET_ID knows many more by name. */
typedef uint16_t CharsetId;
enum {
  CHARSET_LICS = 0x0000,
  CHARSET_CP852 = 0x0002,
  CHARSET_CP437 = 0x0008,
  CHARSET_CP850 = 0x0009,
  CHARSET_CP860 = 0x000B,
  CHARSET_CP863 = 0x000D,
  CHARSET_CP865 = 0x000E,
  CHARSET_CP932 = 0x0012,
  CHARSET_DEC_MCS = 0x0014,
  CHARSET_KS = 0x0018,
  CHARSET_BIG5 = 0x001A,
  CHARSET_ISO8859_1 = 0x0020,
  CHARSET_ANSI = 0x0052,
  CHARSET_MAC_SCRIPT0 = 0x0060,
  CHARSET_MAC_SCRIPT1 = 0x0061,
  CHARSET_UNICODE = 0x00A0,
  CHARSET_LAST_UNICODE = 0x00CF,
  CHARSET_LMBCS = 0x0100,
  CHARSET_LMBCS11 = 0x0101,
  CHARSET_LMBCS12 = 0x0102,
  CHARSET_ANY = 0xFFFE,
  CHARSET_NONE = 0xFFFF
};

/* The LMBCS group of the bytes from 0x80 that have no group byte. */
typedef uint8_t OptimizationGroup;

typedef uint16_t TableClass;
enum {
  TABLE_TRANSLATE = 1,
  TABLE_LEAD_BYTE = 2,
  TABLE_NONSPACING_MARKS = 3,
  TABLE_COLLATE = 4,
  TABLE_COLLATE_2TO1 = 5,
  TABLE_COMPOSE = 6,
  TABLE_TO_HALF_PITCH = 7,
  TABLE_TO_FULL_PITCH = 8,
  TABLE_TO_UPPER = 9,
  TABLE_TO_LOWER = 10,
  TABLE_UNICODE_11 = 11,
  TABLE_UNICODE_12 = 12,
  TABLE_PROPERTY = 13,
  TABLE_FALLBACK = 14,
  TABLE_STRIP_ACCENTS = 15,
  TABLE_COLLATE_1TO2 = 16,
  TABLE_REGISTRY_NAME_TO_VALUE = 17,
  TABLE_REGISTRY_VALUE_TO_NAME = 18,
  TABLE_CLASS_COUNT = 18
};

/* A character table, or a directory entry, which begins with a copy of its table's header. Both are
 * plain bytes, laid out as docs/langsvc-tables.md says. */
typedef struct T3Table T3Table;
typedef struct TableDirectory TableDirectory;

/* A locale. Start with all zeros, and change it only through the calls below. */
typedef struct InfoRecord {
  CharsetId charset;
  OptimizationGroup group;
  void* user_data;
  const char* unknown_text; /* Stands in for a character that has no translation. */
  const T3Table* tables[TABLE_CLASS_COUNT];
} InfoRecord;

/* A record, or between CLSINIT and CLSEXIT the number n + 1 for predefined record n. */
typedef InfoRecord* InfoHandle;
#define TXS_PREDEFINED_HANDLE(n) ((InfoHandle)(uintptr_t)((n) + 1))

enum {
  CLS_INFO_LMBCS = 0,
  CLS_INFO_ANSI = 1,
  CLS_INFO_SECOND_ANSI = 2,
  CLS_INFO_LMBCS_SCRATCH = 3, /* CLSGETPINFO resets it to record 0. */
  CLS_INFO_ANSI_SCRATCH = 4,  /* CLSGETPINFO resets it to record 1. */
  CLS_INFO_COUNT = 5
};

/* ---- Starting, ending and loading ---- */

TxsStatus CLSINIT(void);
void CLSEXIT(void);
TableDirectory* CLSGETTABLEHEADERS(uint16_t* entry_size, uint16_t* entry_count);
void CLSFREETABLEHEADERS(void);
InfoRecord* CLSGETPINFO(uint16_t number);
TxsStatus CLSLOADTABLE(const T3Table* entry, TableClass table_class, InfoHandle handle,
                       uint16_t reserved);
TxsStatus TXS_REVISION(uint16_t* revision);

/* ---- Records ---- */

TxsStatus TXS_GET_INFO_SIZE(uint16_t* size);
TxsStatus TXS_GET_INFO_UNKCHAR(InfoHandle handle, const char** text);
TxsStatus TXS_GET_INFO_USER_DATA(InfoHandle handle, void** data);
TxsStatus TXS_GET_INFO_CHARSET(InfoHandle handle, CharsetId* charset, OptimizationGroup* group);
TxsStatus TXS_GET_INFO_TABLE(InfoHandle handle, TableClass table_class, const T3Table** table);
TxsStatus TXS_SET_INFO_UNKCHAR(InfoHandle handle, const char* text);
TxsStatus TXS_SET_INFO_USER_DATA(InfoHandle handle, void* data);
TxsStatus TXS_SET_INFO_CHARSET(InfoHandle handle, CharsetId charset, uint16_t group);
TxsStatus TXS_SET_INFO_TABLE(InfoHandle handle, TableClass table_class, const T3Table* table);

/* ---- Choosing tables. `list` and `work_list` have room for entry_count + 1 pointers. ---- */

enum { TXS_ANY_REVISION = 0, TXS_HIGHEST_REVISION = 0xFFFF };
enum { SETUP_CLASS_MISSING = 1, SETUP_SEVERAL_CANDIDATES = 2 };

TxsStatus TXS_FIND_TABLES(const TableDirectory* directory, uint16_t entry_size,
                          uint16_t entry_count, TableClass table_class, CharsetId charset,
                          uint16_t revision, const char* country, const char* language,
                          const T3Table** list);
TxsStatus TXS_FIND_XLATE_TABLES(const TableDirectory* directory, uint16_t entry_size,
                                uint16_t entry_count, CharsetId charset_a, CharsetId charset_b,
                                uint16_t revision, const char* country, const char* language,
                                const T3Table** list);
/* Leaves directory entries in the record. Replace each by its table with CLSLOADTABLE. */
TxsStatus TXS_SETUP_INFO(InfoHandle handle, CharsetId charset, uint16_t group,
                         const char* unknown_text, const char* country, const char* language,
                         CharsetId charset_a, CharsetId charset_b, const TableDirectory* directory,
                         const T3Table** work_list, uint16_t entry_size, uint16_t entry_count,
                         uint16_t* flags);

TxsStatus TXS_GET_TABLE_CLASS(const T3Table* table, TableClass* table_class);
TxsStatus TXS_GET_TABLE_CHARSET(const T3Table* table, CharsetId* charset);
TxsStatus TXS_GET_TABLE_NAME(const T3Table* table, const char** name);
TxsStatus TXS_GET_TABLE_REV(const T3Table* table, uint16_t* revision);
TxsStatus TXS_GET_TABLE_COUNTRIES(const T3Table* table, const char** countries);
TxsStatus TXS_GET_TABLE_LANGUAGES(const T3Table* table, const char** languages);
/* A translate table's two charsets, and its name for each direction. */
TxsStatus TXS_GET_TABLE_XLATE_CHARSETS(const T3Table* table, CharsetId* charset,
                                       CharsetId* second_charset);
TxsStatus TXS_GET_TABLE_XLATE_NAMES(const T3Table* table, const char** name,
                                    const char** reverse_name);

/* ---- Characters, words and line breaks. `length` and `moved` are optional. ---- */

enum { TXS_MAX_CHARACTER_SIZE = 3 }; /* The room for a `character`, which is not terminated. */

TxsStatus TXS_GET(const char** cursor, TxsCount count, char* character, InfoHandle handle);
TxsStatus TXS_PEEK(const char* text, TxsCount count, char* character, InfoHandle handle);
TxsStatus TXS_GET_PREV(const char** cursor, const char* start, char* character, InfoHandle handle);
TxsStatus TXS_GOTO_NEXT(const char** cursor, TxsCount count, uint16_t* length, InfoHandle handle);
TxsStatus TXS_GOTO_PREV(const char** cursor, const char* start, uint16_t* length,
                        InfoHandle handle);
TxsStatus TXS_GOTO_POSITION(const char** cursor, TxsCount count, uint16_t position, uint16_t* moved,
                            InfoHandle handle);
TxsStatus TXS_GOTO_NEXT_WORD_END(const char** cursor, TxsCount count, uint16_t* moved,
                                 InfoHandle handle);
TxsStatus TXS_GOTO_NEXT_WORD_START(const char** cursor, TxsCount count, uint16_t* moved,
                                   InfoHandle handle);
TxsStatus TXS_GOTO_PREV_WORD_END(const char** cursor, const char* start, uint16_t* moved,
                                 InfoHandle handle);
TxsStatus TXS_GOTO_PREV_WORD_START(const char** cursor, const char* start, uint16_t* moved,
                                   InfoHandle handle);
TxsStatus TXS_B_GOTO_NEXT_BREAK(const char** cursor, TxsCount byte_count, uint16_t* moved,
                                InfoHandle handle);

/* These return a distance in bytes. */
uint16_t TXS_B_GOTO_NEXTC(const char** cursor, TxsCount byte_count, InfoHandle handle);
uint16_t TXS_GOTO_NEXT2(const char** cursor, InfoHandle handle);
uint16_t TXS_GOTO_PREVC(const char** cursor, const char* start, InfoHandle handle);
uint16_t TXS_ALIGN_ON_CHAR_BOUNDARY(const char* pointer, const char* start, InfoHandle handle);
uint16_t TXS_B_GOTO_NEXT_WORD_ENDC(const char** cursor, TxsCount byte_count, InfoHandle handle);
uint16_t TXS_B_GOTO_NEXT_WORD_STARTC(const char** cursor, TxsCount byte_count, InfoHandle handle);
uint16_t TXS_GOTO_PREV_WORD_ENDC(const char** cursor, const char* start, InfoHandle handle);
uint16_t TXS_GOTO_PREV_WORD_STARTC(const char** cursor, const char* start, InfoHandle handle);

/* ---- Properties of the first character of a terminated text, and the lengths of texts ---- */

enum {
  PROPERTY_ARITHMETIC = 0x0001,
  PROPERTY_CONTROL = 0x0002,
  PROPERTY_FORCES_BREAK = 0x0004,
  PROPERTY_FULL_PITCH = 0x0040,
  PROPERTY_HALF_PITCH = 0x0080,
  PROPERTY_HEX_DIGIT = 0x0100,
  PROPERTY_LOWER = 0x0200,
  PROPERTY_DIGIT = 0x0400,
  PROPERTY_PUNCTUATION = 0x0800,
  PROPERTY_SPACE = 0x1000,
  PROPERTY_UPPER = 0x4000,   /* Also set on kana and ideographs, which makes them letters. */
  TXS_NUL_CHARACTER = 0x1006 /* The property word of the terminator. */
};

TxsStatus TXS_ISALPHA(const char* text, InfoHandle handle);
TxsStatus TXS_ISALNUM(const char* text, InfoHandle handle);
TxsStatus TXS_ISARITH(const char* text, InfoHandle handle);
TxsStatus TXS_ISCNTRL(const char* text, InfoHandle handle);
TxsStatus TXS_ISDIGIT(const char* text, InfoHandle handle);
TxsStatus TXS_ISFORCEBRK(const char* text, InfoHandle handle);
TxsStatus TXS_ISFULLP(const char* text, InfoHandle handle);
TxsStatus TXS_ISHALFP(const char* text, InfoHandle handle);
TxsStatus TXS_ISLOWER(const char* text, InfoHandle handle);
TxsStatus TXS_ISPUNCT(const char* text, InfoHandle handle);
TxsStatus TXS_ISSPACE(const char* text, InfoHandle handle);
TxsStatus TXS_ISUPPER(const char* text, InfoHandle handle);
TxsStatus TXS_ISXDIGIT(const char* text, InfoHandle handle);
TxsStatus TXS_ISLEADBYTE(const char* byte, InfoHandle handle);
TxsStatus TXS_QUERY_PROPERTY(const char* text, uint16_t* property, InfoHandle handle);
TxsStatus TXS_TEST_PROPERTY(const char* text, uint16_t mask, uint16_t* result, InfoHandle handle);
TxsStatus TXS_TEST_PROPERTY_EQUAL(const char* text, uint16_t value, uint16_t* result,
                                  InfoHandle handle);
TxsStatus TXS_STRING_CHARS(const char* text, TxsCount byte_count, uint16_t* characters,
                           InfoHandle handle);
/* The size of a terminated text includes its terminator. */
TxsStatus TXS_STRING_BYTES(const char* text, TxsCount count, uint16_t* bytes, InfoHandle handle);

/* ---- Comparing and searching. An `order` is negative, 0 or positive. ---- */

enum { COLLATE_IGNORE_CASE = 0x01, COLLATE_WITH_CASE = 0x02, COLLATE_DIGITS_LAST = 0x04 };

enum {
  MATCH_FOLD = 0, /* Case and pitch. */
  MATCH_FOLD_PITCH = 1,
  MATCH_FOLD_CASE = 2,
  MATCH_EXACT = 3,
  MATCH_WILDCARDS = 8, /* MATCH_FOLD, with * and ? in the pattern. */

  /* Find flags, which are added to one of the first four modes. */
  FIND_IN_SET = 0x10,
  FIND_NOT_IN_SET = 0x20,
  FIND_STOP_AT_END = 0x40
};

TxsStatus TXS_STRCMP_COLLATED(const char* text1, TxsCount count1, const char* text2,
                              TxsCount count2, int16_t* order, uint16_t flags, InfoHandle handle);
TxsStatus TXS_B_STRCMP_COLLATED(const char* text1, TxsCount byte_count1, const char* text2,
                                TxsCount byte_count2, int16_t* order, uint16_t flags,
                                InfoHandle handle);
TxsStatus TXS_STRCMP_MATCHING(const char* text, TxsCount count, const char* pattern,
                              TxsCount pattern_count, int16_t* order, uint16_t mode,
                              InfoHandle handle);
TxsStatus TXS_GOTO_MATCHING_SUBSTR_END(const char** cursor, TxsCount count, const char* pattern,
                                       TxsCount pattern_count, int16_t* mismatch, uint16_t mode,
                                       InfoHandle handle);
TxsStatus TXS_FIND_MATCHING_SUBSTR(const char** cursor, TxsCount count, const char* pattern,
                                   TxsCount pattern_count, uint16_t mode, InfoHandle handle);
TxsStatus TXS_FIND_SUBSTR(const char** cursor, TxsCount count, const char* pattern,
                          TxsCount pattern_count, InfoHandle handle);
TxsStatus TXS_FIND(const char** cursor, TxsCount count, const char* set, uint16_t flags,
                   InfoHandle handle);
TxsStatus TXS_FIND_NEXT(const char** cursor, TxsCount count, const char* set, uint16_t flags,
                        InfoHandle handle);
TxsStatus TXS_FIND_PREV(const char** cursor, const char* start, const char* set, uint16_t flags,
                        InfoHandle handle);
TxsStatus TXS_B_FIND(const char** cursor, TxsCount byte_count, const char* set, uint16_t flags,
                     InfoHandle handle);
TxsStatus TXS_FIND_ASCII(const char** cursor, TxsCount byte_count, uint16_t byte,
                         InfoHandle handle);
void TXS_FIND_ASCII2(const char** cursor, uint16_t byte, InfoHandle handle);
/* Returns the byte that the cursor stops on: the one sought, or 0. */
uint16_t TXS_FIND_ASCIIZ(const char** cursor, uint16_t byte, InfoHandle handle);
TxsStatus TXS_FIND_ASCIIZ_FORCED(const char** cursor, uint16_t byte, InfoHandle handle);

/* ---- Converting. The output is terminated when the input is, except in TXS_XLATE_STRING, where
 * the mode decides. It may be null when the room is 0. ---- */

enum {
  FORCE_UNICODE_11 = 0x01,
  FORCE_UNICODE_12 = 0x02,
  FORCE_FULL_PITCH = 0x04,
  FORCE_HALF_PITCH = 0x08,
  FORCE_LOWER = 0x10,
  FORCE_UPPER = 0x20,
  FORCE_STRIP_ACCENTS = 0x40
};
enum { XLATE_COUNTED = 1, XLATE_TERMINATE = 2, XLATE_NO_UNKNOWN = 0x04 };   /* The mode. */
enum { XLATE_DROPPED = 0x01, XLATE_FALLBACK = 0x02, XLATE_UNKNOWN = 0x04 }; /* The out flags. */
enum { LSI_ENCODE = 1, LSI_DECODE = 2 };

TxsStatus TXS_STRING_FORCE(const char* input, TxsCount count, char* output, uint16_t* size,
                           uint16_t flags, InfoHandle handle);
TxsStatus TXS_B_STRING_FORCE(const char* input, TxsCount byte_count, char* output, uint16_t* size,
                             uint16_t flags, InfoHandle handle);
TxsStatus TXS_GET_FORCED(const char** cursor, TxsCount count, char* byte, uint16_t flags,
                         InfoHandle handle);
/* Uses the target's translate table. `flags` is optional. */
TxsStatus TXS_XLATE_STRING(const char* input, TxsCount count, InfoHandle source, char* output,
                           uint16_t* size, uint16_t mode, InfoHandle target, uint16_t* flags);
TxsStatus TXS_B_XLATE_STRING(const char* input, TxsCount byte_count, InfoHandle source,
                             char* output, uint16_t* size, uint16_t mode, InfoHandle target,
                             uint16_t* flags);
TxsStatus TXS_CANONICAL(const char* input, TxsCount count, InfoHandle source, char* output,
                        uint16_t* size, InfoHandle target);
TxsStatus TXS_STRING_FORCE_LSI(const char* input, TxsCount count, char* output, uint16_t* size,
                               uint16_t mode, InfoHandle handle);
TxsStatus TXS_COMPOSE_KEY(const char* pair, char* character, InfoHandle handle);
TxsStatus TXS_PARAM_TEXT(const char* message, TxsCount count, const char* parameter1,
                         const char* parameter2, const char* parameter3, const char* parameter4,
                         char* output, uint16_t* size, InfoHandle handle);

/* ---- Editing in place. The caller guarantees the room. `deleted` and `length` are optional. */

TxsStatus TXS_DELETE(char* text, TxsCount count, uint16_t* deleted, InfoHandle handle);
TxsStatus TXS_DELETE_LAST(char* text, TxsCount count, uint16_t* length, InfoHandle handle);
TxsStatus TXS_DELETE_STRN(char** cursor, TxsCount count, uint16_t first, uint16_t last,
                          uint16_t* deleted, InfoHandle handle);
TxsStatus TXS_INSERT_STRN(char* text, TxsCount count, const char* source, TxsCount source_count,
                          InfoHandle handle);
TxsStatus TXS_REPLACE(char** cursor, TxsCount count, const char* character, InfoHandle handle);
TxsStatus TXS_REPLACE_STRN(char* text, TxsCount count, const char* source, TxsCount source_count,
                           uint16_t first, uint16_t last, InfoHandle handle);
TxsStatus TXS_PUT(char** cursor, const char* character, InfoHandle handle);
TxsStatus TXS_PUT_TERM(char** cursor, const char* character, InfoHandle handle);
TxsStatus TXS_PUT_STRN(char* text, TxsCount count, const char* source, TxsCount source_count,
                       uint16_t index, InfoHandle handle);
TxsStatus TXS_APPEND(char** cursor, TxsCount count, const char* character, InfoHandle handle);
TxsStatus TXS_APPEND_TERM(char** cursor, TxsCount count, const char* character, InfoHandle handle);
TxsStatus TXS_APPEND_STR_TERM(char** cursor, TxsCount count, const char* source,
                              TxsCount source_count, InfoHandle handle);

/* ---- Charset names, controls, blanks and key functions ---- */

enum { CHARSET_VALUE_TO_NAME = 1, CHARSET_NAME_TO_VALUE = 2 };
enum { TXS_CHARSET_NAME_SIZE = 25 }; /* The room for a name, terminator included. */

TxsStatus TXS_CHARSET_ID(char* name, CharsetId* charset, OptimizationGroup* group, uint16_t mode,
                         InfoHandle handle);
/* `output` has room for three bytes. `length` is optional and counts the terminator. */
TxsStatus TXS_CTRL_CHAR(uint16_t code, char* output, uint16_t* length, InfoHandle handle);
TxsStatus TXS_SKIP_SPACES(const char** cursor, InfoHandle handle);
TxsStatus TXS_GET_KFUN(const char* text, TxsCount count, uint16_t* code, InfoHandle handle);
TxsStatus TXS_PUT_KFUN(char** cursor, uint16_t code, InfoHandle handle);
TxsStatus TXS_PUT_ASCII(char** cursor, uint16_t byte, InfoHandle handle);

#ifdef __cplusplus
}
#endif
