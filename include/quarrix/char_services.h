// CHARSVC, the character services driver: conversion between LMBCS and native code pages.
//
// Its INIT_DRIVER returns a `CharServiceTable`; the entries are also exported under their names.
// Whatever a constructor makes comes from the host's fixed memory and goes back through the
// matching destructor, which clears the caller's pointer.
#pragma once

#include "quarrix/base.h"
#include "quarrix/host_services.h"

typedef int32_t CharStatus;

QX_CONSTANTS(CharStatus, CHS_OK = 0,
             CHS_BAD_HANDLE = 6,      // Nothing to destroy, or the host refused to release it.
             CHS_END_OF_LIST = 13,    // No more code pages.
             CHS_NOT_BOUND = 75,      // From a driver's client, while CHARSVC is not loaded.
             CHS_UNAVAILABLE = 91,    // A null argument, or no such translator or list.
             CHS_NO_MEMORY = 93,      // The host had none for a context or a handle.
             CHS_NOT_CONVERTED = 106  // The text is cut inside a character, or does not fit.
);

// Flags of TXCMBCONSTRUCT, which select a translator's mode. The first wins over the second.
QX_CONSTANTS(uint16_t, CHS_FLAG_MODE_1 = 0x01, CHS_FLAG_MODE_2 = 0x02);

// The longest result of a conversion.
QX_CONSTANTS(uint16_t, CHS_MAX_LENGTH = 65534);

typedef struct CharContext CharContext;
typedef struct TranslatorHandle TranslatorHandle;
typedef struct BrowseRecord BrowseRecord;

typedef CharStatus ChsContextConstructFn(const HostServices* host, CharContext** context);
typedef CharStatus ChsContextDestroyFn(CharContext** context);

// `group` is the optimization group of the LMBCS side. `option` is the native character that
// stands in for one that cannot be converted; 0 means '?'. A similar character is never chosen.
typedef CharStatus ChsConstructFn(CharContext* context, uint16_t code_page, uint16_t group,
                                  uint16_t option, uint16_t flags, TranslatorHandle** translator);
typedef CharStatus ChsDestroyFn(TranslatorHandle** translator);

// In both directions a null destination only measures, and `length` never counts a NUL. After
// CHS_NOT_CONVERTED the destination holds the `length` bytes of the characters before the trouble.

// `source` ends at its NUL. `capacity` counts text bytes; a NUL is added only if room is left.
// `substituted`, unless null, receives the number of characters that have no native form.
typedef CharStatus ChsLmbcsToNativeFn(TranslatorHandle* translator, const char* source,
                                      uint16_t capacity, char* destination, uint16_t* length,
                                      uint16_t* substituted);

// `source` ends at its length or an earlier NUL, and may be the destination. `size` includes the
// NUL, which is always written. Twice the source's length plus 1 is enough, except for half-width
// katakana outside group 0x10.
typedef CharStatus ChsNativeToLmbcsFn(TranslatorHandle* translator, const char* source,
                                      uint16_t source_length, uint16_t size, char* destination,
                                      uint16_t* length);

// Counts the whole LMBCS characters in `size` bytes, up to a NUL.
typedef CharStatus ChsCountCharsFn(TranslatorHandle* translator, const char* text, uint16_t size,
                                   uint16_t* count);
typedef CharStatus ChsGetCodePageFn(TranslatorHandle* translator, uint16_t* code_page);
typedef CharStatus ChsGetGroupFn(TranslatorHandle* translator, uint16_t* group);

// Lists the code pages of CHARSVC.INI. A description may be null; it lasts until the next call.
// A code page whose description finds no room is listed without one.
typedef CharStatus ChsBrowseConstructFn(CharContext* context, BrowseRecord** browse);
typedef CharStatus ChsBrowseCodePageFn(BrowseRecord* browse, uint16_t* code_page,
                                       const char** description, uint16_t* length);
typedef CharStatus ChsBrowseDestroyFn(BrowseRecord** browse);

QX_BEGIN_RECORDS

typedef struct CharServiceTable {
  ChsContextConstructFn* TXCMBCONTEXTCONSTRUCT;
  ChsContextDestroyFn* TXCMBCONTEXTDESTROY;
  ChsConstructFn* TXCMBCONSTRUCT;
  ChsDestroyFn* TXCMBDESTROY;
  ChsLmbcsToNativeFn* TXCMBTRANSLMBCSTONATIVE;
  ChsNativeToLmbcsFn* TXCMBTRANSNATIVETOLMBCS;
  ChsCountCharsFn* TXCMBCOUNTCHARS;
  ChsGetCodePageFn* TXCMBGETCODEPAGE;
  ChsGetGroupFn* TXCMBGETGROUP;
  ChsBrowseConstructFn* TXCMBBROWSECONSTRUCT;
  ChsBrowseCodePageFn* TXCMBBROWSECODEPAGE;
  ChsBrowseDestroyFn* TXCMBBROWSEDESTROY;
} CharServiceTable;

QX_END_RECORDS
