// Text between Windows-1252, which the driver manager and its sources speak, and LMBCS. The driver
// has its own table for this and does not use CHARSVC.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qx::odbc {

// The bytes that hold any ANSI text of this length as LMBCS, with its NUL.
constexpr size_t LmbcsSizeFor(size_t ansi_length) { return 2 * ansi_length + 1; }

// Converts up to the end or a NUL, as many whole characters as fit before the terminator that is
// always written. `lmbcs` must not be empty. Gives the length.
size_t OdbAnsiToLmbcs(std::string_view ansi, std::span<char> lmbcs);

// A character that ANSI lacks becomes "?". Writes no terminator. Gives the length, or nothing when
// the text does not fit.
std::optional<size_t> OdbLmbcsToAnsi(std::string_view lmbcs, std::span<char> ansi);

// The same for whole texts.
std::string OdbToLmbcs(std::string_view ansi);
std::string OdbToAnsi(std::string_view lmbcs);

// The room of a name that the host gives to look for: 39 characters and a NUL.
inline constexpr size_t kNameFilterSize = 40;

// Empty when the text needs more than `size` bytes with its NUL, so that a name too long to look
// for is no name at all.
std::string OdbToAnsi(std::string_view lmbcs, size_t size);

}  // namespace qx::odbc
