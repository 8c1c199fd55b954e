// The system (OEM) code page, in which paths and the environment are spelt, and conversion between
// it, ANSI (code page 1252) and UTF-8. No conversion substitutes a similar character.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qx::platform {

// QUARRIX_CODEPAGE, by default 437.
int SystemCodePage();

// A character that the target lacks becomes "?".
std::string AnsiToOem(std::string_view ansi);
std::string OemToAnsi(std::string_view oem);

// Nothing if the text is malformed or has a character that the target lacks.
std::optional<std::string> OemToUtf8(std::string_view oem);
std::optional<std::string> Utf8ToOem(std::string_view utf8);

}  // namespace qx::platform
