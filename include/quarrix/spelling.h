// ORTHOCHK, the spelling library. docs/spelling.md shows how a host drives it.
//
// Texts are in code page 1252 and end with a zero byte. A word has at most SP_MAX_WORD bytes, and
// a length argument of 0 stands for the text's own length. Paths are DOS paths.
#pragma once

#include <stdint.h>

#include "quarrix/base.h"

// A block of the platform's global memory that holds an IcBuffer. The host owns it.
typedef uint16_t SpSessionHandle;

QX_CONSTANTS(int16_t,
             SP_MAX_WORD = 64,         //
             SP_WORD_BYTES = 65,       // A word buffer, and a slot of OURCORRECT.
             SP_MAX_DELIVERED = 10,    // Suggestions in one answer of OURCORRECT.
             SP_MAX_SUGGESTIONS = 20,  // Suggestions in a SuggestionList.
             SP_LANGUAGE_COUNT = 25);  // Language indexes run from 0 to 24.

// Option bits of OURINIT.
QX_CONSTANTS(uint16_t,
             SP_OPTION_STRICT_USER_CAPITALS = 0x1,  // A user's word is right only as it was added.
             SP_OPTION_NO_USER_DICT = 0x2,          // There is no user dictionary 0.
             SP_OPTION_REPORT_SEPARATORS = 0x4);    // Slashes and dashes get their own verdicts.

QX_CONSTANTS(int16_t,
             SP_FAIL = 0,                 //
             SP_OK = 1,                   //
             SP_NO_MEMORY = 8,            //
             SP_REPLACEALL_FULL = 66,     //
             SP_SKIPALL_FULL = 86,        //
             SP_NO_WORD = -1,             // OURCORRECT's length: take the word last verified.
             SP_MODE_DELIVER = 55,        // OURCORRECT's mode: deliver after this one phase.
             SP_MODE_NEW_LISTING = 128);  // OURREADUSERDICT's mode: start at the first word.

// Verdicts of OURVERIFY.
QX_CONSTANTS(int16_t,
             SP_VERIFY_WRONG = 2,      //
             SP_VERIFY_OK = 4,         //
             SP_VERIFY_REPEATED = 5,   //
             SP_VERIFY_SKIPPED = 6,    //
             SP_VERIFY_SLASH = 8,      //
             SP_VERIFY_ERROR = 8,      // The same number stands for a slash and for no memory.
             SP_VERIFY_DASH = 9,       //
             SP_VERIFY_REPLACE = 60);  // The replacement buffer holds the word to put in its place.

// Answers of OURCORRECT. A running number of suggestions can look like one, but has count 0.
QX_CONSTANTS(int16_t,
             SP_CORRECT_TRUNCATED = 10,  // The first ten of more.
             SP_CORRECT_LIST = 55,       //
             SP_CORRECT_NONE = 65);      // Nothing more will come for this word.

// IcBuffer.op. The operations from SP_OP_PREPARE_CORRECTION on are the phases of a correction.
QX_CONSTANTS(int16_t,
             SP_OP_OPEN = 1,                  //
             SP_OP_CLOSE = 2,                 //
             SP_OP_VERIFY = 3,                //
             SP_OP_PREPARE_CORRECTION = 100,  //
             SP_OP_RUN_STRATEGIES = 101,      //
             SP_OP_USER_START = 103,          //
             SP_OP_USER_TRANSPOSE = 104,      //
             SP_OP_USER_DELETE = 105,         //
             SP_OP_USER_INSERT = 106,         //
             SP_OP_USER_SUBSTITUTE = 107,     //
             SP_OP_USER_END = 108);

// IcBuffer.lastCode.
typedef enum SpEngineCode {
  SP_ENG_DONE = 0,       // Of the open and the close.
  SP_ENG_CORRECTED = 2,  // Known in another form, which heads the suggestion text.
  SP_ENG_FLAGGED = 3,    // Known, but not as it stands here.
  SP_ENG_ACCEPTED = 4,   // There is nothing to look up.
  SP_ENG_ERROR = 8,
  SP_ENG_FOUND = 10,
  SP_ENG_NOT_FOUND = 11,
  SP_ENG_NO_NEW = 14,  // The suggestion list is complete.
  SP_ENG_WILDCARD = 17,
} SpEngineCode;

// Bits of IcBuffer.openStatus.
typedef enum SpOpenStatus {
  SP_OPEN_WRONG_LANGUAGE = 0x01,
  SP_OPEN_NO_FILE = 0x04,
  SP_OPEN_NO_MEMORY = 0x08,
  SP_OPEN_INVALID = 0x10,  // The header or a table cannot be used.
  SP_OPEN_READ_FAILED = 0x20,
  SP_OPEN_SEEK_FAILED = 0x40,
  SP_OPEN_READY = 0x80,
} SpOpenStatus;

// Bits of IcBuffer.dictOptions.
typedef enum SpDictOption {
  SP_DICT_VARIANT_M = 0x01,        // The English variant mark is "ENM".
  SP_DICT_ENGLISH_VARIANT = 0x06,  // It is "ENC" or "ENM".
  SP_DICT_NO_DIALECT = 0x08,
  SP_DICT_SEVERAL_DIALECTS = 0x10,
} SpDictOption;

// Bits of IcBuffer.lookupFlags.
typedef enum SpLookupFlag {
  SP_LOOKUP_TWO_WORDS = 0x0001,           // The entry is no word by itself; up to two corrections.
  SP_LOOKUP_WORD_IS_SPLIT_FORM = 0x0002,  // `word` is spelt as when broken at splitMaskA.
  SP_LOOKUP_ALT_IS_SPLIT_FORM = 0x0004,   // `altWord` is spelt as when broken at splitMaskB.
  SP_LOOKUP_SOFT_HYPHENS = 0x0008,        // Soft hyphens were removed.
  SP_LOOKUP_RESPELT_AT_SPLIT = 0x0010,    // The correction differs at a split point.
  SP_LOOKUP_USER_WORD = 0x0020,
  SP_LOOKUP_HAS_ALT_WORD = 0x0040,  // `altWord` holds another spelling.
  SP_LOOKUP_ABBREVIATION = 0x0080,  // A dotted abbreviation was corrected.
  SP_LOOKUP_HYPHEN_PARTS = 0x0100,  // Accepted by its parts, or without its hyphens.
} SpLookupFlag;

// Bits of IcBuffer.wordFlags.
typedef enum SpWordFlag {
  SP_WORD_PREFIX_DISAGREES = 0x0001,
  SP_WORD_SUFFIX_DISAGREES = 0x0002,
  SP_WORD_ACCENT_ADDED = 0x0004,
  SP_WORD_BAD_SOFT_HYPHEN = 0x0008,
  SP_WORD_FLAGGED = 0x0010,         // A flagged entry, or an affix on its own.
  SP_WORD_EXCLUDED = 0x0020,        // A user dictionary forbids the word.
  SP_WORD_EXTENDS_AT_END = 0x0040,  // The reported range takes in one more character.
  SP_WORD_EXTENDS_AT_START = 0x0080,
  SP_WORD_COMPOUND_CORRECTED = 0x0200,
  SP_WORD_CORRECTION_CERTAIN = 0x0400,
  SP_WORD_DICT_NOT_OPEN = 0x0800,
  SP_WORD_STEM_CHANGED = 0x1000,
  SP_WORD_ELISION_CHANGED = 0x2000,
  SP_WORD_WRONG_ORDINAL = 0x4000,
  SP_WORD_REPEATED = 0x8000,
} SpWordFlag;

// Bits of IcBuffer.caseFlags.
typedef enum SpCaseFlag {
  SP_CASE_NEEDS_A = 0x0001,   // The previous word is "an" and should be "a".
  SP_CASE_NEEDS_AN = 0x0002,  // The reverse.
  SP_CASE_ODD_PUNCTUATION = 0x0004,
  SP_CASE_SUFFIX_REPLACED = 0x0008,
} SpCaseFlag;

#pragma pack(push, 1)

// Position p of a word is bit 31 - p % 32 of words[p / 32].
typedef struct SpPositionMask {
  uint32_t words[2];
} SpPositionMask;

// What stood right beside the checked part of the word; each is 0 or 1.
typedef struct SpTrimFlags {
  uint8_t trailingPeriod;
  uint8_t trailingHyphen;
  uint8_t leadingHyphen;
  uint8_t trailingApostrophe;
  uint8_t leadingApostrophe;
} SpTrimFlags;

// A correction that a verification leaves is the text at offset 0, even when `count` is 0.
typedef struct SuggestionList {
  uint16_t count;
  uint16_t bytesUsed;
  char text[200];                        // Zero-terminated suggestions.
  uint16_t offsets[SP_MAX_SUGGESTIONS];  // Into `text`, best first.
} SuggestionList;

// A session. Its texts, but for `dictPath`, are in the library's internal character set. After
// OURINIT a host may change `hyphenMode`, `trimPunctuation` and `hyphenChar`.
typedef struct IcBuffer {
  int16_t op;
  uint8_t languageId;
  uint16_t dialect;
  char dictPath[129];
  uint8_t openStatus;
  uint8_t dictOptions;
  uint16_t lookupFlags;
  uint16_t wordFlags;
  uint16_t caseFlags;
  int16_t lastCode;
  uint16_t hyphenMode;       // Nonzero: soft hyphens must stand at split points.
  uint16_t trimPunctuation;  // Nonzero: punctuation around a word is not part of it.
  SpPositionMask splitMaskA;
  SpPositionMask splitMaskB;
  char hyphenChar;  // The soft hyphen, or 0 for none.
  char word[SP_WORD_BYTES];
  char altWord[SP_WORD_BYTES];
  SpTrimFlags trimFlags;
  char prefix[10];
  char suffix[13];
  char prevWord[SP_WORD_BYTES];
  int16_t wordLength;
  int16_t checkStart;  // The first and last index of the checked part in the caller's word.
  int16_t checkEnd;
  SpPositionMask slashMask;
  SpPositionMask hyphenMask;
  SpPositionMask dashMask;
  SpPositionMask ellipsisMask;
  SuggestionList suggestions;
  uint16_t engine;  // This and the next three are the library's handles; 0 when closed.
  uint16_t match;
  uint16_t compound;
  uint16_t userDicts;
  uint32_t userDictsLocked;  // Unused.
  uint16_t reserved;
} IcBuffer;

#pragma pack(pop)

// The type of the export WEP, which gives 1. The name itself is taken by quarrix/module.h.
typedef int16_t SpWepFunction(int16_t exit_code);

// The size of the block that a session needs.
QX_EXPORT int16_t GETICBUFFSIZE(void);

// Opens a session on the dictionary in `directory` (at most 115 bytes). A text in
// `second_user_dict` asks for user dictionary 1. The options hold for every session of the process,
// and the skip and replace list is emptied. Gives SP_OK or SP_FAIL; see `openStatus` for why.
// Without a usable dictionary the session goes to the external spelling program, if there is one.
QX_EXPORT int16_t OURINIT(SpSessionHandle session, const char* directory, const char* unused,
                          const char* second_user_dict, const char* user_dict_name,
                          int16_t language, uint16_t options);

// Gives a verdict, and the part of `word` that it is about. `replacement` has SP_WORD_BYTES.
// The external program reports no part for a word that is right.
QX_EXPORT int16_t OURVERIFY(SpSessionHandle session, const char* word, int16_t length,
                            int16_t* checked_start, int16_t* checked_length, char* replacement);

// Runs one phase of correcting the word that OURVERIFY last refused. Suggestions go to the slots
// from `first_slot` + 1 on, so `slots` needs (first_slot + 11) * SP_WORD_BYTES bytes.
//
// Call in any mode but SP_MODE_DELIVER until a list or SP_CORRECT_NONE comes; then, for what the
// user dictionaries offer, in SP_MODE_DELIVER until SP_CORRECT_NONE.
QX_EXPORT int16_t OURCORRECT(SpSessionHandle session, const char* word, int16_t length, char* slots,
                             int16_t* count, int16_t first_slot, int16_t mode);

// Closes a session, forgets its user dictionaries and empties the skip and replace list.
QX_EXPORT int16_t OURTERM(SpSessionHandle session, int16_t language);

// Adds a word to user dictionary 0 or 1. Gives SP_OK, SP_FAIL or SP_NO_MEMORY.
QX_EXPORT int16_t OURADDUSER(SpSessionHandle session, const char* word, int16_t length,
                             int16_t user_dict);

// Each takes 65 words, for all sessions of the process. A word is matched exactly.
QX_EXPORT int16_t SKIPALL(const char* word, int16_t length, int16_t unused);
QX_EXPORT int16_t REPLACEALL(const char* word, int16_t length, const char* replacement,
                             int16_t unused);

// Fills `languages`, which has SP_LANGUAGE_COUNT bytes, with a count and then the indexes from 1
// on that have a dictionary. Gives 0.
QX_EXPORT int16_t QUERYLANGUAGES(uint8_t* languages, const char* directory);

// Lists user dictionary 0 in sorted order. SP_MODE_NEW_LISTING starts; every other mode puts the
// next word in `word`, which has SP_WORD_BYTES. Gives SP_OK, or SP_FAIL at the end.
QX_EXPORT int16_t OURREADUSERDICT(char* word, SpSessionHandle session, int16_t mode);

// Makes the next word not count as a repetition. Gives SP_OK.
QX_EXPORT int16_t CLEARPREVWORD(SpSessionHandle session);
