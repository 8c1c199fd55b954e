// A tdsserver that lasts for a test, with one user and the empty database "stock".

#pragma once

#include <optional>

#include "standins/host/driver.h"
#include "tests/common/files.h"
#include "tests/common/process.h"
#include "tests/common/settings.h"
#include "tests/controllers/users.h"

namespace qx::test {

class TdsServer {
 public:
  TdsServer();

  // Drops every connection, as a crash would, and then serves new ones.
  void Restart();

  // For OPEN_DRIVER of DBCORE.
  static host::Login DriverLogin() { return {"standin", kUser, kPassword, "|SVSYSSVCA|CFMSS"}; }

 private:
  ScratchDirectory home_;
  ScopedVariable configuration_;
  std::optional<ChildProcess> process_;
};

}  // namespace qx::test
