/*
 * Runs the shared driver suite on the Paradox driver, with tables in a local directory or on a
 * remote drive; each subject carries a factory that makes a fresh directory and the login that
 * leads to it.
 */
#include "tests/drivers/suite.h"

#include "tests/common/files.h"
#include "tests/common/settings.h"

namespace qx::test {
namespace {

struct LocalDirectory : Source {
  LocalDirectory() { database_login.name = directory.dos(); }

  ScratchDirectory directory;
};

struct RemoteDirectory : Source {
  RemoteDirectory() { database_login = {.name = drive.dos(), .options = drive.dos()}; }

  // Must come before the drive, which is mapped to it.
  ScratchDirectory directory;
  ScopedDrive drive{'N', directory.native(), platform::DriveKind::kRemote};
};

template <typename Directory>
Subject Paradox(const char* name, host::MemoryMode mode) {
  // Captures nothing: the template argument alone decides which directory the factory makes.
  return {.name = name,
          .module = "PDXDRV",
          .memory_mode = mode,
          .make_source = [] { return std::make_unique<Directory>(); },
          .broken_promises = {LOGIC_IN_LIST}};
}

INSTANTIATE_TEST_SUITE_P(
    Paradox, DriverSuite,
    testing::Values(Paradox<LocalDirectory>("Fixed", host::MemoryMode::kFixed),
                    Paradox<LocalDirectory>("Handle", host::MemoryMode::kHandle),
                    Paradox<RemoteDirectory>("Shared", host::MemoryMode::kHandle)),
    SubjectName);

}  // namespace
}  // namespace qx::test
