// The INI reader as a service.

#include "services/common/ini_reader.h"
#include "services/syssvc/routines.h"

namespace qx::syssvc {

IniObject* SvcIniOpen(const char* base_name, const HostServices* host) {
  if (base_name == nullptr || host == nullptr) return nullptr;
  return services::IniOpen(base_name, *host);
}

int16_t SvcIniRead(IniObject* ini, const char* name, uint16_t flags, char* buffer, uint16_t size,
                   uint16_t* length) {
  // As a file routine answers for a file that is not open.
  if (ini == nullptr) return platform::Status(platform::DosError::kInvalidHandle).code();
  services::IniQuery query{.flags = flags};
  if (name != nullptr) query.name = name;
  if (buffer != nullptr) query.buffer = {buffer, size};
  return GuardDos([&] {
    const services::IniAnswer answer = services::IniRead(*ini, query, HostPath());
    if (length != nullptr && (flags & (INI_FIND | INI_VALUE)) != 0) *length = answer.length;
    return answer.result;
  });
}

int16_t SvcIniClose(IniObject* ini, const HostServices* host) {
  return ini != nullptr && host != nullptr ? services::IniClose(ini, *host) : int16_t{0};
}

}  // namespace qx::syssvc
