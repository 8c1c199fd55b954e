#include "standins/requester/home.h"

#include <cstdlib>

namespace qx::requester {

std::filesystem::path HomeFile(std::string_view name) {
  if (const char* home = std::getenv("EEDM_HOME")) return std::filesystem::path(home) / name;
  const char* user_home = std::getenv("HOME");
  return std::filesystem::path(user_home != nullptr ? user_home : ".") / ".eedm" / name;
}

}  // namespace qx::requester
