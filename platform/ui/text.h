// Texts on their way to and from widgets, which speak UTF-8.

#pragma once

#include <string>
#include <string_view>

namespace qx::ui {

// A character that the target lacks becomes "?".
std::string AnsiToScreen(std::string_view ansi);
std::string OemToScreen(std::string_view oem);
std::string ScreenToOem(std::string_view utf8);

}  // namespace qx::ui
