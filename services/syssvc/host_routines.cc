// Taking over a host's record, and loading modules through it.

#include <optional>
#include <string>
#include <string_view>

#include "services/common/paths.h"
#include "services/syssvc/routines.h"
#include "services/syssvc/service_table.h"

namespace qx::syssvc {
namespace {

constexpr int16_t kNotLoaded = 1;
constexpr size_t kMaxModuleName = 265;

std::optional<HostServices> host_copy;

// A host's loader takes a bare name without its extension, and a path with one.
std::string NameForLoader(std::string_view name) {
  const size_t offset = services::FileNameOffset(name);
  const size_t point = name.find('.', offset);
  if (offset == 0) return std::string(name.substr(0, point));
  return std::string(name) + (point == std::string_view::npos ? ".DLL" : "");
}

template <typename Entry, typename... Words>
int16_t CallTextModule(const char* name, Words... words) {
  ModuleRef module = 0;
  uintptr_t entry = 0;
  if (SvcLoadModule(name, &module, &entry) != 0) return 0;
  const int16_t result = entry != 0 ? reinterpret_cast<Entry*>(entry)(words...) : int16_t{0};
  host_copy->UnloadDriver(module);
  return result;
}

}  // namespace

const HostServices* CurrentHost() { return host_copy ? &*host_copy : nullptr; }

const char* HostPath() { return host_copy ? host_copy->path : nullptr; }

int16_t SvcTakeHostServices(const HostServices* host) {
  if (host == nullptr) return 0;
  host_copy = *host;
  SetService(SVC_HOST_FIELD_02, host->host_word);
  SetService(SVC_HOST_FIELD_04, host->lmbcs_group);
  SetService(SVC_HOST_MEM_VERSION, static_cast<uint16_t>(host->memory_version));
  SetService(SVC_HOST_MEM_KIND, host->memory_mode);
  SetService(SVC_HOST_NULL_HANDLE, host->null_ref);
  SetService(SVC_HOST_MAX_ALLOC, host->max_allocation);
  SetService(SVC_HOST_PRODUCT, ValueOf(host->product_name));
  SetService(SVC_HOST_PATH, ValueOf(host->path));
  SetService(SVC_HOST_HANDLE_ALLOC, ValueOf(host->Alloc));
  SetService(SVC_HOST_HANDLE_FREE, ValueOf(host->Free));
  SetService(SVC_HOST_HANDLE_LOCK, ValueOf(host->Lock));
  SetService(SVC_HOST_HANDLE_UNLOCK, ValueOf(host->Unlock));
  SetService(SVC_HOST_ALLOC, ValueOf(host->AllocFixed));
  SetService(SVC_HOST_FREE, ValueOf(host->FreeFixed));
  SetService(SVC_FREE_MODULE, ValueOf(host->UnloadDriver));
  SetService(SVC_HOST_ENTRY_40, ValueOf(host->HostEntry));
  return 0;
}

int16_t SvcLoadModule(const char* name, ModuleRef* module, uintptr_t* entry) {
  const auto load = [&] {
    const std::string adjusted = NameForLoader(name);
    if (!host_copy || adjusted.size() > kMaxModuleName) return kNotLoaded;
    return host_copy->LoadDriver(adjusted.c_str(), module, entry);
  };
  return Guard(load, kNotLoaded, kNotLoaded);
}

int16_t SvcDescribe(uint16_t first, uint16_t second, uint16_t third, uint16_t fourth,
                    uint16_t fifth) {
  return CallTextModule<SvcDescribeFn>("svcnames.dll", first, second, third, fourth, fifth);
}

int16_t SvcErrorText(uint16_t first, uint16_t second, uint16_t third, uint16_t fourth) {
  return CallTextModule<SvcErrorTextFn>("faulttxt.dll", first, second, third, fourth);
}

}  // namespace qx::syssvc
