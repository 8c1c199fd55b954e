// The request protocol of the system services drivers SYSSVCA and SYSSVCB, and its 84 keys.
//
// A requester loads the driver through its host; the entry that it gets is a `SvcRequestFn`. Each
// key yields a number, a text or a routine, whose type (see system_services.h) stands beside it. A
// key ending in _DATE or _DATE2 yields the date of its group as the decimal number yyyymmdd.
#pragma once

#include "quarrix/base.h"

typedef uint32_t ServiceKey;
typedef uintptr_t ServiceValue;

// Looks up `keys`, which end with 0, and stores each one's value in its slot of `values`. The slot
// of an unknown key or an absent service is left alone. Returns the number of slots that then equal
// `sentinel`, so a requester fills them with SERVICE_ABSENT first, passes that, and expects 0.
//
// The slot of SVC_HOST_SERVICES is input: it holds the requester's `HostServices*`. List that key
// before those that need a host. The record handed over last serves every requester.
typedef int16_t SvcRequestFn(ServiceKey* keys, ServiceValue* values, ServiceValue sentinel);

#define SERVICE_ABSENT ((ServiceValue)0x80808080U)

// Is replaced by the next key of the driver's table, with its value, or past the end by 0 with the
// sentinel. It is never counted. After an ordinary key it goes on from that key's own entry.
#define SERVICE_ENUMERATE 0xFFFFFFFCU

// Real mode.
#define SVC_REAL_DATE 0x94085358U
#define SVC_DOS_ALLOC 0x9B42C60DU            // SvcDosAllocFn
#define SVC_DOS_FREE 0x9B4D2296U             // SvcDosFreeFn
#define SVC_REAL_OPEN 0x941F02B9U            // SvcRealOpenFn
#define SVC_REAL_CALL 0x94061632U            // SvcRealCallFn
#define SVC_REAL_MAP_SEGMENT 0x942052AEU     // SvcRealMapSegmentFn
#define SVC_REAL_FREE_SELECTOR 0x942AE82EU   // SvcRealFreeSelectorFn
#define SVC_REAL_CLOSE 0x9406C7CEU           // SvcRealCloseFn
#define SVC_SET_PM_VECTOR 0x4B90F7ACU        // SvcSetPmVectorFn
#define SVC_PAGE_LOCK 0x99D8F1ADU            // SvcPageLockFn
#define SVC_PAGE_UNLOCK 0x99EAE62EU          // SvcPageUnlockFn
#define SVC_REAL_ALLOC_CALLBACK 0x9420F9D1U  // SvcRealAllocCallbackFn
#define SVC_REAL_FREE_CALLBACK 0x942AE83EU   // SvcRealFreeCallbackFn
#define SVC_REAL_NOP 0x33ACF490U             // SvcRealNopFn
#define SVC_LINEAR_ADDRESS 0x625C1248U       // SvcLinearAddressFn

// The driver itself.
#define SVC_DRV_DATE 0x49085358U
#define SVC_DRV_DATE2 0x492C594CU
#define SVC_DRV_SET_NAME 0x49299814U     // The four bytes "SYS1".
#define SVC_DRV_DESCRIPTION 0x4908598CU  // A text.
#define SVC_DRV_VENDOR 0x492C5710U       // A text.

// The system.
#define SVC_SYS_DATE 0x9CC85358U
#define SVC_SYS_INFO 0x7CD2E33CU             // A SystemInfo.
#define SVC_SYS_DESCRIBE 0x9CC8598CU         // SvcDescribeFn
#define SVC_SYS_ERROR_TEXT 0x9CDF32C8U       // SvcErrorTextFn
#define SVC_SYS_MAP_DOS_ERROR 0x9CDF328CU    // SvcMapDosErrorFn
#define SVC_SYS_GETENV 0x9CCAEB58U           // SvcGetEnvFn
#define SVC_SYS_DATETIME_DIGITS 0x9CE89694U  // SvcDateTimeDigitsFn
#define SVC_SYS_DELAY 0x9CE6C2C0U            // SvcDelayFn
#define SVC_SYS_SELECTOR_STEP 0x9CE653A4U    // Always 8.
#define SVC_SYS_CODE_PAGE 0x9CDF31C0U        // The system code page.
#define SVC_HUGE_MOVE 0x695A3864U            // SvcHugeMoveFn

// Files and directories.
#define SVC_FILE_DATE2 0x332C594CU
#define SVC_FILE_OPEN 0x331F02B9U          // SvcFileOpenFn
#define SVC_FILE_CLOSE 0x3306C7CEU         // SvcFileCloseFn
#define SVC_FILE_SEEK 0x332652AEU          // SvcFileSeekFn
#define SVC_FILE_TELL 0x33285632U          // SvcFileTellFn
#define SVC_FILE_LOCK 0x3318F1AEU          // SvcFileLockFn
#define SVC_FILE_UNLOCK 0x332AE62EU        // SvcFileUnlockFn
#define SVC_FILE_READ 0x33245092U          // SvcFileReadFn
#define SVC_FILE_WRITE 0x332F24D2U         // SvcFileWriteFn
#define SVC_FILE_READ_LINE 0x332449D2U     // SvcFileReadLineFn
#define SVC_FILE_WRITE_STRING 0x332F29D2U  // SvcFileWriteStringFn
#define SVC_FILE_IS_REMOTE 0x331C5A1AU     // SvcFileIsRemoteFn
#define SVC_FILE_COMMIT 0x330CC9A2U        // SvcFileCommitFn
#define SVC_FILE_SET_TIME 0x33274250U      // SvcFileSetTimeFn
#define SVC_FILE_GET_TIME 0x330F4250U      // SvcFileGetTimeFn
#define SVC_FILE_GET_DRIVE 0x330F4190U     // SvcGetDriveFn
#define SVC_FILE_GET_DIR 0x330F4240U       // SvcGetDirectoryFn
#define SVC_FILE_SET_DRIVE 0x33274190U     // SvcSelectDriveFn
#define SVC_FILE_SET_DIR 0x33274240U       // SvcChangeDirectoryFn
#define SVC_FILE_DELETE 0x33085618U        // SvcDeleteFileFn
#define SVC_FILE_BUILD_PATH 0x3321440CU    // SvcBuildPathFn
#define SVC_FILE_NAME_OFFSET 0x3321094CU   // SvcFileNameOffsetFn
#define SVC_FIND_FIRST 0x330CE23DU         // SvcFindFirstFn
#define SVC_FIND_SIZE 0x330CE25EU          // SvcFindSizeFn
#define SVC_FIND_NEXT 0x330CE23AU          // SvcFindNextFn
#define SVC_FIND_CLOSE 0x330CE20EU         // SvcFindCloseFn
#define SVC_FILE_SIBLING_PATH 0x332030D0U  // SvcBuildSiblingPathFn

// INI files.
#define SVC_INI_DATE 0x19885358U
#define SVC_INI_OPEN 0x199F02B9U   // SvcIniOpenFn
#define SVC_INI_READ 0x198E5A26U   // SvcIniReadFn
#define SVC_INI_CLOSE 0x1986C7CEU  // SvcIniCloseFn

// Character-set modules.
#define SVC_CHARSET_DATE 0x68885358U
#define SVC_CHARSET_LOAD 0x6898F091U     // SvcCharsetLoadFn
#define SVC_CHARSET_RELEASE 0x68AAE612U  // SvcCharsetReleaseFn

// The host. Most of these hand on a member of `HostServices`. Until a record has been handed over,
// its words and `max_allocation` read 0 and the other members are absent.
#define SVC_HOST_FIELD_02 0x0C20C0D0U  // host_word
#define SVC_HOST_FIELD_04 0x6344399CU  // lmbcs_group
#define SVC_HOST_PRODUCT 0x0C20C490U   // product_name
#define SVC_HOST_DATE2 0x28AC594CU
#define SVC_HOST_SERVICES 0x2886E31FU       // SvcTakeHostServicesFn, called by the request
#define SVC_HOST_ALLOC 0x6B42C60DU          // AllocFixed
#define SVC_HOST_FREE 0x6B4D2296U           // FreeFixed
#define SVC_HOST_MEM_KIND 0x6B699816U       // memory_mode
#define SVC_HOST_MEM_VERSION 0x6A1A184EU    // memory_version
#define SVC_HOST_MAX_ALLOC 0x6A1A1C0AU      // max_allocation
#define SVC_HOST_NULL_HANDLE 0x6A1D5632U    // null_ref
#define SVC_HOST_HANDLE_ALLOC 0x6A02C60DU   // Alloc
#define SVC_HOST_HANDLE_FREE 0x6A0D2296U    // Free
#define SVC_HOST_HANDLE_LOCK 0x6A1A187EU    // Lock
#define SVC_HOST_HANDLE_UNLOCK 0x6A2AE6C2U  // Unlock
#define SVC_LOAD_MODULE 0xC358F091U         // SvcLoadModuleFn
#define SVC_FREE_MODULE 0xC36AE612U         // UnloadDriver
#define SVC_HOST_ENTRY_40 0x9E663690U       // HostEntry
#define SVC_HOST_PATH 0x38A45398U           // path
