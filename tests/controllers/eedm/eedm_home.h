// A home for the stand-in requester that lasts for a test, with one user and no database.

#pragma once

#include <cstdint>
#include <string>

#include "standins/host/driver.h"
#include "tests/common/files.h"
#include "tests/common/settings.h"
#include "tests/controllers/users.h"

namespace qx::test {

class EedmHome {
 public:
  EedmHome();

  // Throws if the requester refuses.
  void Catalog(const std::string& alias, const std::string& comment = "",
               uint16_t code_page = 0) const;

  const ScratchDirectory& folder() const { return folder_; }

  // For OPEN_DRIVER of DBCORE.
  static host::Login DriverLogin() {
    return {.user = kUser, .password = kPassword, .options = "|SVSYSSVCA|CFEEDM"};
  }

 private:
  ScratchDirectory folder_;
  ScopedVariable variable_;
};

}  // namespace qx::test
