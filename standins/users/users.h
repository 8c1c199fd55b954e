// The users of a stand-in server.

#pragma once

#include <filesystem>
#include <string_view>

namespace qx::users {

// The lines of `file` are "NAME:hash", with a hash as crypt(3) makes it. A name has no case.
bool IsPasswordOf(const std::filesystem::path& file, std::string_view user,
                  std::string_view password);

}  // namespace qx::users
