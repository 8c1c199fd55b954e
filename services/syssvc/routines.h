// The routines of the system services driver, whose contracts stand with their types. They have C
// names so that the build can export each of them from SYSSVCA in upper case.
#pragma once

#include <cstdint>
#include <span>

#include "platform/result.h"
#include "quarrix/real_mode_services.h"
#include "quarrix/service_keys.h"
#include "quarrix/system_services.h"
#include "support/kit/guard.h"
#include "support/numbers/date_digits.h"

namespace qx::syssvc {

extern "C" {

// service_table.cc
SvcRequestFn SvcRequest;
extern const char SVCVENDORTEXT[];
extern const char SVCDESCRIPTIONTEXT[];

// host_routines.cc
SvcTakeHostServicesFn SvcTakeHostServices;
SvcLoadModuleFn SvcLoadModule;
SvcDescribeFn SvcDescribe;
SvcErrorTextFn SvcErrorText;

// file_routines.cc
SvcFileOpenFn SvcFileOpen;
SvcFileCloseFn SvcFileClose;
SvcFileSeekFn SvcFileSeek;
SvcFileTellFn SvcFileTell;
SvcFileLockFn SvcFileLock;
SvcFileUnlockFn SvcFileUnlock;
SvcFileCommitFn SvcFileCommit;
SvcFileIsRemoteFn SvcFileIsRemote;

// read_write_routines.cc
SvcFileReadFn SvcFileRead;
SvcFileWriteFn SvcFileWrite;
SvcFileReadLineFn SvcFileReadLine;
SvcFileWriteStringFn SvcFileWriteString;

// path_routines.cc
SvcFileNameOffsetFn SvcFileNameOffset;
SvcBuildPathFn SvcBuildPath;
SvcBuildSiblingPathFn SvcBuildSiblingPath;
SvcGetDriveFn SvcGetDrive;
SvcSelectDriveFn SvcSelectDrive;
SvcGetDirectoryFn SvcGetDirectory;
SvcChangeDirectoryFn SvcChangeDirectory;
SvcDeleteFileFn SvcDeleteFile;
SvcFileGetTimeFn SvcFileGetTime;
SvcFileSetTimeFn SvcFileSetTime;

// search_routines.cc
SvcFindSizeFn SvcFindSize;
SvcFindFirstFn SvcFindFirst;
SvcFindNextFn SvcFindNext;
SvcFindCloseFn SvcFindClose;

// ini_routines.cc
SvcIniOpenFn SvcIniOpen;
SvcIniReadFn SvcIniRead;
SvcIniCloseFn SvcIniClose;

// charset_routines.cc
SvcCharsetLoadFn SvcCharsetLoad;
SvcCharsetReleaseFn SvcCharsetRelease;

// system_routines.cc
SvcMapDosErrorFn SvcMapDosError;
SvcGetEnvFn SvcGetEnv;
SvcDateTimeDigitsFn SvcDateTimeDigits;
SvcDelayFn SvcDelay;
SvcHugeMoveFn SvcHugeMove;

// real_mode_routines.cc
SvcDosAllocFn SvcDosAlloc;
SvcDosFreeFn SvcDosFree;
SvcLinearAddressFn SvcLinearAddress;
SvcRealMapSegmentFn SvcRealMapSegment;
SvcRealFreeSelectorFn SvcRealFreeSelector;
SvcRealAllocCallbackFn SvcRealAllocCallback;
SvcRealFreeCallbackFn SvcRealFreeCallback;
SvcRealCallFn SvcRealCall;
SvcSetPmVectorFn SvcSetPmVector;
SvcPageLockFn SvcPageLock;
SvcPageUnlockFn SvcPageUnlock;
SvcRealOpenFn SvcRealOpen;
SvcRealCloseFn SvcRealClose;
SvcRealNopFn SvcRealNop;

}  // extern "C"

// Fills in the values that describe the system. Every INIT_DRIVER does it anew.
void SvcInitSystemInfo();

// The copy of the host record that was handed over last; null before the first.
const HostServices* CurrentHost();

// Its path, beside which bare file names are tried first; null without a host.
const char* HostPath();

// A caller's buffer for a time stamp.
inline std::span<char, kTimeStampDigits> TimeStampAt(char* digits) {
  return std::span<char, kTimeStampDigits>(digits, kTimeStampDigits);
}

// Runs the body of a routine that answers DOS error numbers.
template <typename Body>
int16_t GuardDos(Body body) {
  return Guard([&]() -> int16_t { return body(); },
               static_cast<int16_t>(platform::DosError::kOutOfMemory),
               static_cast<int16_t>(platform::DosError::kGeneralFailure));
}

}  // namespace qx::syssvc
