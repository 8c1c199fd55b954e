// A private directory of databases for the client library.
#pragma once

#include "tests/common/files.h"
#include "tests/common/settings.h"

namespace qx::test {

// Has the empty databases `logged` and `plain`.
class InformixServer {
 public:
  explicit InformixServer(const char* engine = "OnLine") : engine_("QUARRIX_ESQL_ENGINE", engine) {
    for (const char* file : {"logged.db", "logged.log", "plain.db"}) directory_.Write(file, "");
  }

 private:
  ScratchDirectory directory_;
  ScopedVariable place_{"QUARRIX_ESQL_DIR", directory_.native().string()};
  ScopedVariable engine_;
};

}  // namespace qx::test
