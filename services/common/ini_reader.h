// The INI object: a file's name, where its last lookup stopped, and whether it is open. It lives in
// the host's fixed memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "quarrix/host_services.h"
#include "quarrix/system_services.h"
#include "services/common/ini_scanner.h"

namespace qx::services {

// Null if the host has no memory. The file is not opened yet.
IniObject* IniOpen(std::string_view base_name, const HostServices& host);

// Opens the file as needed, looking beside `host_path` first, and closes it again unless the flags
// or the object's state say otherwise.
IniAnswer IniRead(IniObject& ini, const IniQuery& query, const char* host_path);

// Answers what the host's FreeFixed does, or 0 for null.
int16_t IniClose(IniObject* ini, const HostServices& host);

struct IniCloser {
  const HostServices* host;
  void operator()(IniObject* ini) const { IniClose(ini, *host); }
};
using OwnedIni = std::unique_ptr<IniObject, IniCloser>;

}  // namespace qx::services
