// CHARSVC.INI, which names the translator modules and lists the code pages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "quarrix/host_services.h"
#include "quarrix/system_services.h"
#include "services/common/ini_reader.h"

namespace qx::charsvc {

struct CodePageEntry {
  uint16_t code_page = 0;
  std::string description;
};

// Null if the host has no memory. The reads below look for the file beside the host's path, then in
// the current directory and along PATH.
services::OwnedIni OpenConfiguration(const HostServices& host);

// The module of the key LMBCLS, which stands before any section.
std::optional<std::string> ReadLmbclsModule(IniObject& ini, const HostServices& host);

// Moves to the list of code pages. The file then stays open, so that later reads do not depend on
// the current directory.
bool FindCodePageSection(IniObject& ini, const HostServices& host);

// These two need that section found.

std::optional<std::string> ReadDriverModule(IniObject& ini, const HostServices& host,
                                            uint16_t code_page);

// Nothing at the end of the section, and at a line that is no code page's.
std::optional<CodePageEntry> ReadNextCodePage(IniObject& ini, const HostServices& host);

}  // namespace qx::charsvc
