// UTF-8, the encoding of native file names and of what programs read and print.

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qx::platform {

// Removes the first character from `text` and returns it. Gives nothing, and leaves `text` as it
// is, when `text` is empty or does not begin with a well-formed character.
std::optional<char32_t> TakeUtf8(std::string_view& text);

void AppendUtf8(std::string& text, char32_t character);

}  // namespace qx::platform
