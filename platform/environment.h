// The process's environment in DOS form.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace qx::platform {

enum class NameMatch : uint8_t { kExact, kIgnoreCase };

// The value of a variable in the system code page, or null if it is not set or cannot be spelt.
// The text stays valid and unchanged for the life of the process. PATH comes as the DOS paths of
// its existing directories, separated by ";". With kIgnoreCase an exact match still comes first.
const char* GetEnvironment(std::string_view name, NameMatch match = NameMatch::kExact);

// The directories of a search list such as PATH, in order: what stands between its semicolons, less
// the empty entries. They point into `list`.
std::vector<std::string_view> SearchListEntries(std::string_view list);

}  // namespace qx::platform
