// Building paths, and finding a file along PATH.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace qx::services {

// The longest path that the search for a file tries.
inline constexpr size_t kMaxSearchedPath = 99;

// Where the name begins: after the last ':' or '\', and at 0 in a bare name.
size_t FileNameOffset(std::string_view path);

// `name` in what is left of `directory` without its last `levels` components. Nothing if it has
// fewer.
std::optional<std::string> BuildPath(std::string_view directory, std::string_view name, int levels);

// The first ordinary file called `name` in the current directory or a directory of PATH. A
// candidate longer than kMaxSearchedPath ends the search.
std::optional<std::string> SvcSearchPathList(std::string_view name);

}  // namespace qx::services
