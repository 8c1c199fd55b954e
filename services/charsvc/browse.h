// A walk through the code pages of CHARSVC.INI.
#pragma once

#include <cstdint>
#include <string_view>

#include "quarrix/char_services.h"
#include "quarrix/host_services.h"

namespace qx::charsvc {

struct BrowsedCodePage {
  uint16_t code_page = 0;         // 0 when there is no more.
  std::string_view description;   // Null, or followed by a NUL and valid until the next step.
  bool is_out_of_memory = false;  // The browse itself ran out of memory.
};

// Null without the file, its section or the memory.
BrowseRecord* ChsBrowseBegin(const HostServices& host);
BrowsedCodePage ChsBrowseNext(BrowseRecord& browse);
void ChsBrowseEnd(BrowseRecord* browse);

}  // namespace qx::charsvc
