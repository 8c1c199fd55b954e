// What the library has to tell the host, whichever back end has worked it out.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "quarrix/spelling.h"

namespace qx::spell {

struct Verdict {
  int16_t code = SP_VERIFY_ERROR;
  bool has_range = true;  // Otherwise the host's start and length stay as they are.
  size_t start = 0;
  size_t length = 0;
  std::string replacement;  // For SP_VERIFY_REPLACE.
};

struct Delivery {
  int16_t code = SP_CORRECT_NONE;
  std::vector<std::string> suggestions;
};

}  // namespace qx::spell
