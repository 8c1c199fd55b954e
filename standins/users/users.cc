#include "standins/users/users.h"

#include <crypt.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/ascii.h"

namespace qx::users {

bool IsPasswordOf(const std::filesystem::path& file, std::string_view user,
                  std::string_view password) {
  std::ifstream lines(file);
  for (std::string line; std::getline(lines, line);) {
    const size_t colon = line.find(':');
    if (colon == std::string::npos || !EqualsIgnoringCase(line.substr(0, colon), user)) continue;
    const std::string hash(Trim(std::string_view(line).substr(colon + 1)));
    const auto work = std::make_unique<crypt_data>();
    const char* hashed =
        crypt_rn(std::string(password).c_str(), hash.c_str(), work.get(), sizeof(crypt_data));
    return hashed != nullptr && hash == hashed;
  }
  return false;
}

}  // namespace qx::users
