// Reading setup texts, and applying them to a connection. docs/dbcore.md lists the keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "controllers/util/setup_text.h"
#include "core/connection.h"

namespace qx::core {

// The value of a key in an LMBCS setup text.
inline std::optional<std::string_view> CoreFindKey(std::string_view text, std::string_view key) {
  return ctl::CtlFindKey(text, key, ctl::TextEncoding::kLmbcs);
}

// The same, but empty if it is absent or longer than `longest`.
std::string CoreGetSetupValue(std::string_view text, std::string_view key, size_t longest);

// The code page that the text asks for, or else `fallback`.
uint16_t CodePageOf(std::string_view text, uint16_t fallback);

// The text with a blank for every byte that is below 0x20 or no ASCII.
std::string CoreBlankControls(std::string_view text);

// Applies the keys in a fixed order, up to the first failure or report. A report is recorded like a
// failure, with the code that "RE" sets.
int16_t CoreParseSetup(CoreConnection& connection, std::string_view text);

// The reply to the connection's request as an LMBCS setup text.
inline std::string ReplyText(const CoreConnection& connection) {
  return connection.converter.ToReadable(ReplyOf(*connection.request));
}

// Marks of the error record while it holds a report, whose text is LMBCS and ends at a NUL.
inline constexpr int16_t kReportLength = -2;
inline constexpr int16_t kReportStatus = 10;

}  // namespace qx::core
