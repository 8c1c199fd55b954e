// Values as a person writes them: UTF-8 text, ISO 8601 dates, and numbers in their shortest exact
// form. Whatever cannot be converted without a change throws std::runtime_error.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/charmap.h"
#include "standins/host/value.h"

namespace qx::qxhost {

// What a driver stores without altering it.
struct Fidelity {
  // Null when it is not known, which leaves ASCII.
  const platform::CharMap* code_page = nullptr;
  bool keeps_milliseconds = false;
};

// From UTF-8 to LMBCS.
std::string ParseText(std::string_view text, const Fidelity& fidelity);

// A value of the standard value type `type`. The empty text is null.
host::Value ParseValue(std::string_view text, uint8_t type, const Fidelity& fidelity);

// From LMBCS to UTF-8.
std::string FormatText(std::string_view lmbcs);

// The same for a message, in which a damaged character becomes U+FFFD.
std::string FormatMessage(std::string_view lmbcs);

// A value that is present or null.
std::string FormatValue(const host::Value& value);

}  // namespace qx::qxhost
