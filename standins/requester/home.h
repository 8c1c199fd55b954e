// The folder in which the stand-in keeps its users, its directory and its databases.

#pragma once

#include <filesystem>
#include <string_view>

namespace qx::requester {

// A file in $EEDM_HOME, or else in $HOME/.eedm.
std::filesystem::path HomeFile(std::string_view name);

}  // namespace qx::requester
