// The rules for what a host names: tables, directories, users and passwords. What gives nothing
// has put the reason in the frame.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "paradox/driver/converter.h"
#include "paradox/driver/status_frame.h"
#include "platform/ascii.h"

namespace qx::paradox {

inline constexpr size_t kLongestFileName = 12;
inline constexpr size_t kLongestColumnName = 25;
inline constexpr size_t kLongestPassword = 15;

constexpr std::string_view TrimBlanks(std::string_view text) { return Trim(text, " "); }

// A text of the host's in the converter's code page, where it may have `limit` bytes.
std::optional<std::string> ConvertName(PdxStatusFrame& frame, Converter converter,
                                       const char* lmbcs, size_t limit);

// The name without `extension`, if it is a plain DOS name that has this extension or none. A bad
// name is told as `shown`, or as itself.
std::optional<std::string_view> PdxValidTableName(PdxStatusFrame& frame, std::string_view name,
                                                  std::string_view extension,
                                                  std::optional<std::string_view> shown = {});

// What OPEN_DRIVER and OPEN_DATABASE are given, in the system code page. Empty is "not given".
struct Credentials {
  std::string user;
  std::string password;
  std::string network_directory;
};

std::optional<Credentials> ConvertCredentials(PdxStatusFrame& frame, Converter converter,
                                              const char* user, const char* password,
                                              const char* network_directory);

// Adds a backslash unless the path is empty, or ends in one or in a colon.
std::string AsDirectory(std::string path);

// Such as "D:\DATA\", for a drive from 1 for A. Nothing, without a status, if it cannot be had.
std::optional<std::string> CurrentDirectoryOf(int drive);

// False only if the system says that there is no such directory.
bool PdxDirectoryExists(const std::string& path);

}  // namespace qx::paradox
