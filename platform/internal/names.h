// The names of files and directories. Inside the platform they are UTF-8, as on the disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::platform::internal {

// The pieces of `text` between any of the `separators`, but for the empty ones.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators);

// Whether a DOS path may hold the name: no reserved character, and no point at its end.
bool IsValidName(std::string_view name);

// The name in the system code page, if it is valid and can be spelt there.
std::optional<std::string> SpellName(std::string_view name);

// A letter changes case only if the system code page has its counterpart, so that the result can
// be spelt whenever the name can.
std::string UpperCaseName(std::string_view name);
std::string LowerCaseName(std::string_view name);

bool NamesMatch(std::string_view a, std::string_view b);

}  // namespace qx::platform::internal
