// The one user that the stand-in servers have in tests.

#pragma once

#include <crypt.h>

#include <string>

#include "tests/common/files.h"

namespace qx::test {

inline constexpr const char* kUser = "ann";
inline constexpr const char* kPassword = "se|cret1";

inline void WriteUsers(const ScratchDirectory& home) {
  home.Write("users", std::string(kUser) + ":" + crypt(kPassword, "$6$rounds=1000$salt$") + "\n");
}

}  // namespace qx::test
