// One lookup in an INI file. docs/service-drivers.md describes the syntax.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/file.h"

namespace qx::services {

// The file offsets that are remembered from one lookup to the next.
struct IniPositions {
  uint32_t section = 0;  // After the header line of the last section found.
  uint32_t value = 0;    // Where the last copied text began.
  uint32_t resume = 0;   // Where the last lookup stopped.
};

struct IniQuery {
  std::optional<std::string_view> name;  // Without one, any line or section matches.
  uint16_t flags = 0;                    // INI_*
  std::span<char> buffer;                // Receives the text and a NUL, unless it is empty.
};

struct IniAnswer {
  int16_t result = 0;   // 0, INI_NOT_FOUND, INI_TOO_LONG or a DOS error.
  uint16_t length = 0;  // Of the text copied, or the count of matches.
};

IniAnswer ScanIni(const platform::File& file, const IniQuery& query, IniPositions& positions);

}  // namespace qx::services
