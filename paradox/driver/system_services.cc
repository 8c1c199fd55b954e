/*
 * Loads the system service module for its first user, shares its routines among all users, and
 * unloads it with the last. The state lies in one `binding`, whose count of uses requires one
 * release for each successful bind. The time can be asked for without a bind and is then 0, but
 * ErrnoOfDosError calls its routine directly and needs one.
 */
#include "paradox/driver/system_services.h"

#include <array>

#include "paradox/driver/format.h"
#include "quarrix/service_keys.h"
#include "quarrix/system_services.h"
#include "support/kit/host_module.h"
#include "support/numbers/px_dates.h"

namespace qx::paradox {
namespace {

constexpr const char* kServiceDriver = "SYSSVCA";

// The places of the keys below.
enum Service : uint8_t { kMapDosError, kGetEnv, kDateTime, kDelay, kCodePage, kHost, kCount };

// The order must match Service, whose enumerators index the answers. The closing 0 has no place in
// `values`.
constexpr std::array<ServiceKey, kCount + 1> kKeys = {SVC_SYS_MAP_DOS_ERROR,
                                                      SVC_SYS_GETENV,
                                                      SVC_SYS_DATETIME_DIGITS,
                                                      SVC_SYS_DELAY,
                                                      SVC_SYS_CODE_PAGE,
                                                      SVC_HOST_SERVICES,
                                                      0};

struct Binding {
  int uses = 0;
  // The host that loaded the module, through which alone it can be unloaded.
  const HostServices* loader = nullptr;
  ModuleRef module = 0;
  std::array<ServiceValue, kCount> values = {SERVICE_ABSENT, SERVICE_ABSENT, SERVICE_ABSENT,
                                             SERVICE_ABSENT, SERVICE_ABSENT, SERVICE_ABSENT};
};

Binding binding;

// The cast checks nothing, so Routine must be the type that belongs to the service.
template <typename Routine>
Routine* RoutineOf(Service service) {
  return reinterpret_cast<Routine*>(binding.values[service]);
}

bool Load(PdxStatusFrame& frame) {
  HostModule module = HostModule::Load(frame.host(), kServiceDriver);
  auto* request = module.entry<SvcRequestFn*>();
  if (request == nullptr) {
    return frame.Fail(PdxStatus::kServicesNotLoaded,
                      PdxFormatText(kLongestFrameText, "Error loading System Service Driver (%s)",
                                    {kServiceDriver}));
  }
  auto keys = kKeys;
  Binding fresh;
  fresh.values[kHost] = reinterpret_cast<ServiceValue>(&frame.host());
  if (request(keys.data(), fresh.values.data(), SERVICE_ABSENT) != 0) {
    return frame.Fail(PdxStatus::kServicesNotResolved, "Unable to resolve all service requests");
  }
  fresh.loader = &frame.host();
  fresh.module = module.Release();
  // Set only after everything has succeeded, so a failed load leaves the count at 0 and the next
  // bind tries again. The caller raises the count to 1.
  binding = fresh;
  return true;
}

}  // namespace

bool PdxBindSystemServices(PdxStatusFrame& frame) {
  if (binding.uses == 0 && !Load(frame)) return false;
  ++binding.uses;
  return true;
}

void PdxReleaseSystemServices(PdxStatusFrame& frame) {
  // The last use is not counted down first: if the unloading is refused, the count stays 1 and the
  // routines remain bound. Without an earlier bind, `loader` would be null here.
  if (binding.uses > 1) {
    --binding.uses;
  } else if (binding.loader->UnloadDriver(binding.module) == 0) {
    binding = {};
  } else {
    frame.Fail(PdxStatus::kServicesNotUnloaded, "Error unloading service driver(s)");
  }
}

double CurrentDateTime() {
  if (binding.uses == 0) return 0;
  std::array<char, kTimeStampDigits> digits = {};
  RoutineOf<SvcDateTimeDigitsFn>(kDateTime)(digits.data());
  const Converted<double> now = PdxParseDateTimeText({digits.data(), digits.size()});
  // A text that cannot be parsed gives 0, the same answer as having no services.
  return now.ok() ? now.value : 0;
}

// For this key the answer is the value itself, not the address of a routine.
uint16_t SystemCodePage() { return static_cast<uint16_t>(binding.values[kCodePage]); }

int16_t ErrnoOfDosError(int16_t dos_error) {
  return RoutineOf<SvcMapDosErrorFn>(kMapDosError)(dos_error);
}

}  // namespace qx::paradox
