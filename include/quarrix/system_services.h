// The routines of the system services driver, which service_keys.h tells how to obtain.
//
// Unless stated otherwise a routine answers 0 or a DOS error number. Paths are DOS paths. A time
// stamp is the 16 digits YYYYMMDDhhmmsscc, without a NUL.
#pragma once

#include "quarrix/base.h"
#include "quarrix/host_services.h"

// ---- Open files

// The DOS handle in the low word and FILE_* flags in the high word; never 0.
typedef uint32_t SvcFileHandle;

QX_CONSTANTS(uint16_t, FILE_IS_OPEN = 0x01, FILE_IS_REMOTE = 0x04, FILE_IS_READ_ONLY = 0x10,
             FILE_IS_APPENDING = 0x20, FILE_IS_DEVICE = 0x40, FILE_IS_TEXT = 0x80);

// What a failed open leaves in the handle.
QX_CONSTANTS(SvcFileHandle, SVC_NO_FILE = 0xFFFF);

// Open flags: one access, one sharing mode, and any of the rest.
QX_CONSTANTS(uint16_t, OPEN_READ = 0, OPEN_WRITE = 1, OPEN_READ_WRITE = 2, OPEN_ACCESS_MASK = 3);
QX_CONSTANTS(uint16_t, OPEN_DENY_ALL = 0x10, OPEN_DENY_WRITE = 0x20, OPEN_DENY_READ = 0x30,
             OPEN_DENY_NONE = 0x40, OPEN_SHARING_MASK = 0x70);
QX_CONSTANTS(uint16_t,
             OPEN_APPEND = 0x0008,     // Every write goes to the end.
             OPEN_CREATE = 0x0100,     // Create the file if it is missing.
             OPEN_TRUNCATE = 0x0200,   // Empty the file.
             OPEN_EXCLUSIVE = 0x0400,  // Answer 80 if the file exists.
             OPEN_TEXT = 0x4000        // LF is CR LF on the disk, and Ctrl-Z ends the file.
);

QX_CONSTANTS(uint16_t, SEEK_FROM_START = 0, SEEK_FROM_CURRENT = 1, SEEK_FROM_END = 2);

// Results that are no DOS errors.
QX_CONSTANTS(int16_t,
             SVC_END = -1,           // No more lines or entries, or no such variable.
             SVC_LINE_GOES_ON = -2,  // The buffer was full before the line ended.
             SVC_DRIVE_NOT_SELECTED = 26, SVC_BUFFER_TOO_SMALL = 111);

// A name without drive or directory is tried beside the host's path, then looked for in the current
// directory and along PATH. A null name stands for the standard handle numbered by the access.
// Without a sharing mode the answer is 12.
typedef int16_t SvcFileOpenFn(const char* name, uint16_t flags, SvcFileHandle* file);
typedef int16_t SvcFileCloseFn(SvcFileHandle file);
typedef int16_t SvcFileSeekFn(SvcFileHandle file, int32_t offset, uint16_t origin);
typedef int16_t SvcFileTellFn(SvcFileHandle file, uint32_t* position);
typedef int16_t SvcFileLockFn(SvcFileHandle file, uint32_t offset, uint32_t length);
typedef int16_t SvcFileUnlockFn(SvcFileHandle file, uint32_t offset, uint32_t length);
typedef int16_t SvcFileCommitFn(SvcFileHandle file);
typedef int16_t SvcFileIsRemoteFn(SvcFileHandle file);  // 1 or 0
typedef int16_t SvcFileReadFn(SvcFileHandle file, void* buffer, uint16_t count, uint16_t* read);

// A full disk shows only in `written`. A binary write of no bytes cuts the file at its position.
typedef int16_t SvcFileWriteFn(SvcFileHandle file, const void* buffer, uint16_t count,
                               uint16_t* written);

// Stores a line without its CRs and its LF, with a NUL. Also answers SVC_END, or SVC_LINE_GOES_ON
// once size - 1 characters are stored, with the rest of the line unread, even if that is its end.
typedef int16_t SvcFileReadLineFn(SvcFileHandle file, char* buffer, uint16_t size);

// Writes every LF as CR LF. A full disk gives 39.
typedef int16_t SvcFileWriteStringFn(SvcFileHandle file, const char* text);

// The C library's error number for a DOS error, or -1.
typedef int16_t SvcMapDosErrorFn(uint16_t error);

// ---- Paths, drives and directories. Drives count from 1 for A.

// Where the name begins, after the last ':' or '\'.
typedef uint16_t SvcFileNameOffsetFn(const char* path);

// Puts `name` after `directory` less its last `levels` components, and returns the length; 0 when
// there are too few components or the buffer is too small. A null directory stands for the root of
// drive number `levels`, 0 being the current one.
typedef uint16_t SvcBuildPathFn(const char* directory, const char* name, uint16_t levels,
                                char* buffer, uint16_t size);
// The same with one level.
typedef uint16_t SvcBuildSiblingPathFn(const char* path, const char* name, char* buffer,
                                       uint16_t size);

typedef int16_t SvcGetDriveFn(uint16_t* drive);
typedef int16_t SvcSelectDriveFn(uint16_t drive);  // 0 or SVC_DRIVE_NOT_SELECTED

// Stores the current directory of a drive (0: the current one) without drive and first '\', and its
// size with the NUL. Also answers SVC_BUFFER_TOO_SMALL.
typedef int16_t SvcGetDirectoryFn(uint16_t drive, char* buffer, uint16_t* size);
typedef int16_t SvcChangeDirectoryFn(const char* path);
typedef int16_t SvcDeleteFileFn(const char* path);

// Getting opens the file for writing, so a read-only file gives 5; setting works on one. A stamp
// that is no moment of the years 1980 to 2107 gives 13.
typedef int16_t SvcFileGetTimeFn(const char* path, char* time_stamp);
typedef int16_t SvcFileSetTimeFn(const char* path, const char* time_stamp);

// A search lives in a record of the caller's, whose size `SvcFindSizeFn` gives. Starting one always
// answers 0: its failure is the answer of the first `SvcFindNextFn`. `name` takes 13 bytes.
typedef uint16_t SvcFindSizeFn(void);
typedef int16_t SvcFindFirstFn(void* search, const char* pattern, uint16_t attribute_mask);
typedef int16_t SvcFindNextFn(void* search, char* name, char* time_stamp, uint32_t* size,
                              uint16_t* attributes);
typedef int16_t SvcFindCloseFn(void* search);

// ---- INI files. Names are case-sensitive, and ';' always ends a value.

typedef struct IniObject IniObject;

QX_CONSTANTS(uint16_t,
             INI_OPEN = 0x01,       // Open the file, and leave it open after this call.
             INI_SET_STATE = 0x02,  // From now on, leave it open if this call has INI_OPEN.
             INI_FIND = 0x04,       // Look the name up; without INI_VALUE, count the matches.
             INI_VALUE = 0x08,      // Copy what is found. For a null name that is the whole line.
             INI_RESTART = 0x10,    // Begin at the section's start, or for sections at the file's.
                                    // Without INI_FIND, copy the last value again.
             INI_SECTION = 0x20     // Look for section headers, not keys.
);
QX_CONSTANTS(uint16_t, INI_FIND_SECTION = INI_FIND | INI_VALUE | INI_RESTART | INI_SECTION,
             INI_FIRST_VALUE = INI_FIND | INI_VALUE | INI_RESTART,
             INI_NEXT_VALUE = INI_FIND | INI_VALUE, INI_COUNT_KEYS = INI_FIND | INI_RESTART);

QX_CONSTANTS(int16_t, INI_NOT_FOUND = -20, INI_TOO_LONG = -21);

// Makes a reader for `base_name` + ".INI", or null for want of memory, a name or a host. The first
// read opens the file, looking for it as `SvcFileOpenFn` does.
typedef IniObject* SvcIniOpenFn(const char* base_name, const HostServices* host);

// `length` receives the length of the text, or the count of matches. After INI_TOO_LONG the buffer
// holds what fits, with a NUL. A null reader gives 6, as a file that is not open does.
typedef int16_t SvcIniReadFn(IniObject* ini, const char* name, uint16_t flags, char* buffer,
                             uint16_t size, uint16_t* length);

// Answers what the host's `FreeFixed` does; 0 for a null reader or host.
typedef int16_t SvcIniCloseFn(IniObject* ini, const HostServices* host);

// ---- The host and its modules

typedef int16_t SvcTakeHostServicesFn(const HostServices* host);

// The host's `LoadDriver`, after a bare name has lost its extension or a path without one has
// gained ".DLL". Answers 1 without a host, or when the name would exceed 265 characters.
typedef int16_t SvcLoadModuleFn(const char* name, ModuleRef* module, uintptr_t* entry);

// Each passes its words to the entry of an outside module, SVCNAMES and FAULTTXT respectively, and
// answers what that does, or 0 when the module cannot be loaded.
typedef int16_t SvcDescribeFn(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t);
typedef int16_t SvcErrorTextFn(uint16_t, uint16_t, uint16_t, uint16_t);

QX_BEGIN_RECORDS

// A loaded character-set module. The requester gives the meaning of the words after `number`.
typedef struct CharsetModule {
  uint16_t number;
  uint16_t second_word;
  uint16_t fourth_word;
  uint16_t third_word;
  uintptr_t module_data[3];  // Filled by the module.
  uint16_t reference_count;
  uint16_t module_word;  // The module's own.
  struct CharsetModule* next;
  ModuleRef module;
  uintptr_t module_value;  // The module's own.
} CharsetModule;

// The value of SVC_SYS_INFO, from its lowest byte up.
typedef struct SystemInfo {
  uint16_t windows_mode;  // 4 real, 5 standard, 6 enhanced
  uint8_t dos_major;
  uint8_t dos_minor;
} SystemInfo;

QX_END_RECORDS

// What a character-set module's INIT_DRIVER returns. It answers nonzero to accept the record.
typedef uint32_t CharsetEntryFn(CharsetModule* record);

// Loads the module of the line "charset=number,anything,module" in the current section of `ini`,
// or shares the one that is loaded under the same four words. Null on any failure.
typedef CharsetModule* SvcCharsetLoadFn(IniObject* ini, uint16_t number, uint16_t second_word,
                                        uint16_t third_word, uint16_t fourth_word);
// Nonzero on success.
typedef int16_t SvcCharsetReleaseFn(CharsetModule* record);

// ---- The system

// The name's case matters. An unknown one gives SVC_END and null.
typedef int16_t SvcGetEnvFn(const char* name, const char** value);
typedef int16_t SvcDateTimeDigitsFn(char* time_stamp);
typedef int16_t SvcDelayFn(uint32_t milliseconds);

// The blocks may overlap. Returns the address after the last byte written.
typedef void* SvcHugeMoveFn(void* destination, const void* source, uint32_t count);
