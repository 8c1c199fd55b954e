// The modules that do CHARSVC's converting. There are two kinds:
//
// - The module named by the key LMBCLS serves every code page it knows. Its INIT_DRIVER returns a
//   `TranslatorOpsEntryFn`.
// - A code-page driver, named by a key such as LMB850, serves one. Its INIT_DRIVER returns a
//   `CodePageEntryFn`.
#pragma once

#include "quarrix/base.h"
#include "quarrix/host_services.h"

// These work as the entries of char_services.h describe. The first two answer nonzero on success.
typedef int16_t TranslateToNativeFn(void* data, const char* source, char* destination,
                                    uint16_t capacity, uint16_t* length, uint16_t* substituted);
typedef int16_t TranslateToLmbcsFn(void* data, const char* source, uint16_t source_length,
                                   char* destination, uint16_t size, uint16_t* length);
typedef uint16_t TranslateCountFn(void* data, const char* text, uint16_t size);

QX_CONSTANTS(uint16_t, TRANSLATOR_FROM_DRIVER = 0, TRANSLATOR_FROM_LMBCLS = 1);

QX_BEGIN_RECORDS

typedef struct TranslatorOps {
  // With a null buffer, stores the size of a translator's data. With a buffer of `*size` bytes,
  // aligned for any type, builds the data there. Answers 1, or 0 for a code page it does not know.
  int16_t (*GetData)(uint16_t code_page, uint16_t group, uint16_t option, uint16_t mode,
                     void* buffer, uint16_t* size, uint16_t* reserved);
  // Is called before CHARSVC frees the buffer.
  void (*ReleaseData)(void* data);
  TranslateToNativeFn* ToNative;
  TranslateToLmbcsFn* ToLmbcs;
  TranslateCountFn* Count;
} TranslatorOps;

// One translator in CHARSVC's cache.
typedef struct TranslatorRecord {
  uint16_t code_page;
  uint16_t group;
  uint16_t mode;
  uint16_t option;
  TranslateToNativeFn* ToNative;
  TranslateToLmbcsFn* ToLmbcs;
  TranslateCountFn* Count;
  void* data;  // The functions' first argument. For a code-page driver it starts as this record.

  // The rest is CHARSVC's.
  uint16_t reference_count;
  uint16_t kind;  // TRANSLATOR_FROM_*
  struct TranslatorRecord* next;
  ModuleRef module;
  int16_t (*owner)(ModuleRef);  // The `UnloadDriver` of the host that loaded the module.
  const TranslatorOps* ops;
} TranslatorRecord;

QX_END_RECORDS

typedef const TranslatorOps* TranslatorOpsEntryFn(void);

// Fills in all three functions, may replace `data`, and answers nonzero on success.
typedef uint32_t CodePageEntryFn(TranslatorRecord* record);
