// Lists whose first character is their separator, such as "|TABLE|VIEW". Items count from 1.
#pragma once

#include <cstddef>
#include <string_view>

namespace qx::core {

// The position of the first item that equals `text`, or 0. An empty text matches nothing.
size_t CoreListFind(std::string_view list, std::string_view text);

// Empty if the list is shorter.
std::string_view CoreListItem(std::string_view list, size_t position);

}  // namespace qx::core
