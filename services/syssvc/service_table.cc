#include "services/syssvc/service_table.h"

#include <algorithm>
#include <iterator>

#include "services/syssvc/routines.h"

namespace qx::syssvc {
namespace {

constexpr ServiceValue kSetName = 0x31535953;  // "SYS1"

// The low bits of a key are its kind. Only one kind is treated specially: its routine is not handed
// out but called, with the requester's value.
constexpr ServiceKey kKindMask = 3;
constexpr ServiceKey kKindCalled = 3;

struct Service {
  ServiceKey key;
  ServiceValue value;
};

// Enumeration shows this order.
Service service_table[] = {
    {SVC_REAL_DATE, 19900909},
    {SVC_DOS_ALLOC, ValueOf(SvcDosAlloc)},
    {SVC_DOS_FREE, ValueOf(SvcDosFree)},
    {SVC_REAL_OPEN, ValueOf(SvcRealOpen)},
    {SVC_REAL_CALL, ValueOf(SvcRealCall)},
    {SVC_REAL_MAP_SEGMENT, ValueOf(SvcRealMapSegment)},
    {SVC_REAL_FREE_SELECTOR, ValueOf(SvcRealFreeSelector)},
    {SVC_REAL_CLOSE, ValueOf(SvcRealClose)},
    {SVC_SET_PM_VECTOR, ValueOf(SvcSetPmVector)},
    {SVC_PAGE_LOCK, ValueOf(SvcPageLock)},
    {SVC_PAGE_UNLOCK, ValueOf(SvcPageUnlock)},
    {SVC_REAL_ALLOC_CALLBACK, ValueOf(SvcRealAllocCallback)},
    {SVC_REAL_FREE_CALLBACK, ValueOf(SvcRealFreeCallback)},
    {SVC_REAL_NOP, ValueOf(SvcRealNop)},
    {SVC_LINEAR_ADDRESS, ValueOf(SvcLinearAddress)},
    {SVC_DRV_DATE, 19900706},
    {SVC_DRV_DATE2, 19900919},
    {SVC_DRV_SET_NAME, kSetName},
    {SVC_DRV_DESCRIPTION, ValueOf(SVCDESCRIPTIONTEXT)},
    {SVC_DRV_VENDOR, ValueOf(SVCVENDORTEXT)},
    {SVC_SYS_DATE, 19900914},
    {SVC_SYS_INFO, 0},
    {SVC_SYS_DESCRIBE, ValueOf(SvcDescribe)},
    {SVC_SYS_ERROR_TEXT, ValueOf(SvcErrorText)},
    {SVC_SYS_MAP_DOS_ERROR, ValueOf(SvcMapDosError)},
    {SVC_SYS_GETENV, ValueOf(SvcGetEnv)},
    {SVC_SYS_DATETIME_DIGITS, ValueOf(SvcDateTimeDigits)},
    {SVC_SYS_DELAY, ValueOf(SvcDelay)},
    {SVC_SYS_SELECTOR_STEP, 0},
    {SVC_SYS_CODE_PAGE, 0},
    {SVC_HUGE_MOVE, ValueOf(SvcHugeMove)},
    {SVC_FILE_DATE2, 19900917},
    {SVC_FILE_OPEN, ValueOf(SvcFileOpen)},
    {SVC_FILE_CLOSE, ValueOf(SvcFileClose)},
    {SVC_FILE_SEEK, ValueOf(SvcFileSeek)},
    {SVC_FILE_TELL, ValueOf(SvcFileTell)},
    {SVC_FILE_LOCK, ValueOf(SvcFileLock)},
    {SVC_FILE_UNLOCK, ValueOf(SvcFileUnlock)},
    {SVC_FILE_READ, ValueOf(SvcFileRead)},
    {SVC_FILE_WRITE, ValueOf(SvcFileWrite)},
    {SVC_FILE_READ_LINE, ValueOf(SvcFileReadLine)},
    {SVC_FILE_WRITE_STRING, ValueOf(SvcFileWriteString)},
    {SVC_FILE_IS_REMOTE, ValueOf(SvcFileIsRemote)},
    {SVC_FILE_COMMIT, ValueOf(SvcFileCommit)},
    {SVC_FILE_SET_TIME, ValueOf(SvcFileSetTime)},
    {SVC_FILE_GET_TIME, ValueOf(SvcFileGetTime)},
    {SVC_FILE_GET_DRIVE, ValueOf(SvcGetDrive)},
    {SVC_FILE_GET_DIR, ValueOf(SvcGetDirectory)},
    {SVC_FILE_SET_DRIVE, ValueOf(SvcSelectDrive)},
    {SVC_FILE_SET_DIR, ValueOf(SvcChangeDirectory)},
    {SVC_FILE_DELETE, ValueOf(SvcDeleteFile)},
    {SVC_FILE_BUILD_PATH, ValueOf(SvcBuildPath)},
    {SVC_FILE_NAME_OFFSET, ValueOf(SvcFileNameOffset)},
    {SVC_FIND_FIRST, ValueOf(SvcFindFirst)},
    {SVC_FIND_SIZE, ValueOf(SvcFindSize)},
    {SVC_FIND_NEXT, ValueOf(SvcFindNext)},
    {SVC_FIND_CLOSE, ValueOf(SvcFindClose)},
    {SVC_INI_DATE, 19900828},
    {SVC_INI_OPEN, ValueOf(SvcIniOpen)},
    {SVC_INI_READ, ValueOf(SvcIniRead)},
    {SVC_INI_CLOSE, ValueOf(SvcIniClose)},
    {SVC_CHARSET_DATE, 19900730},
    {SVC_CHARSET_LOAD, ValueOf(SvcCharsetLoad)},
    {SVC_CHARSET_RELEASE, ValueOf(SvcCharsetRelease)},
    {SVC_FILE_SIBLING_PATH, ValueOf(SvcBuildSiblingPath)},
    {SVC_HOST_FIELD_02, 0},
    {SVC_HOST_FIELD_04, 0},
    {SVC_HOST_PRODUCT, SERVICE_ABSENT},
    {SVC_HOST_DATE2, 19900617},
    {SVC_HOST_SERVICES, ValueOf(SvcTakeHostServices)},
    {SVC_HOST_ALLOC, SERVICE_ABSENT},
    {SVC_HOST_FREE, SERVICE_ABSENT},
    {SVC_HOST_MEM_KIND, 0},
    {SVC_HOST_MEM_VERSION, 0},
    {SVC_HOST_MAX_ALLOC, 0},
    {SVC_HOST_NULL_HANDLE, SERVICE_ABSENT},
    {SVC_HOST_HANDLE_ALLOC, SERVICE_ABSENT},
    {SVC_HOST_HANDLE_FREE, SERVICE_ABSENT},
    {SVC_HOST_HANDLE_LOCK, SERVICE_ABSENT},
    {SVC_HOST_HANDLE_UNLOCK, SERVICE_ABSENT},
    {SVC_LOAD_MODULE, ValueOf(SvcLoadModule)},
    {SVC_FREE_MODULE, SERVICE_ABSENT},
    {SVC_HOST_ENTRY_40, SERVICE_ABSENT},
    {SVC_HOST_PATH, SERVICE_ABSENT},
};

Service* Find(ServiceKey key) { return std::ranges::find(service_table, key, &Service::key); }

void Provide(const Service& service, ServiceValue& slot) {
  if (service.value == SERVICE_ABSENT) return;
  if ((service.key & kKindMask) != kKindCalled) {
    slot = service.value;
  } else if (slot != SERVICE_ABSENT) {
    reinterpret_cast<SvcTakeHostServicesFn*>(service.value)(
        reinterpret_cast<const HostServices*>(slot));
  }
}

}  // namespace

SvcRequestFn* StartServices() {
  SvcInitSystemInfo();
  return SvcRequest;
}

void SetService(ServiceKey key, ServiceValue value) { Find(key)->value = value; }

const char SVCVENDORTEXT[] = "Kelvo";
const char SVCDESCRIPTIONTEXT[] = "System services for Quarrix Drivers";

int16_t SvcRequest(ServiceKey* keys, ServiceValue* values, ServiceValue sentinel) {
  const Service* const end = std::end(service_table);
  const Service* cursor = std::begin(service_table);
  int16_t unanswered = 0;
  for (size_t i = 0; keys[i] != 0; ++i) {
    if (keys[i] == SERVICE_ENUMERATE) {
      const Service next = cursor != end ? *cursor++ : Service{0, sentinel};
      keys[i] = next.key;
      values[i] = next.value;
      continue;
    }
    cursor = Find(keys[i]);
    if (cursor != end) Provide(*cursor, values[i]);
    if (values[i] == sentinel) ++unanswered;
  }
  return unanswered;
}

}  // namespace qx::syssvc
