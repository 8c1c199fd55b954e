// What the platform's tests have in common.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "platform/file.h"
#include "platform/result.h"
#include "tests/common/files.h"
#include "tests/common/settings.h"

namespace qx::platform {

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of DosError.
inline void PrintTo(DosError error, std::ostream* out) {
  *out << "DOS error " << static_cast<int>(error);
}

// Drive D: is an empty scratch directory.
class OnDriveD : public ::testing::Test {
 protected:
  // A failed open is recorded and the test goes on with an empty File, since value_or avoids
  // reading a value that is not there.
  static File Open(std::string_view path, Access access = Access::kReadWrite,
                   Share share = Share::kDenyNone) {
    Result<File> file = File::Open(path, access, share);
    EXPECT_EQ(file.error(), DosError::kNone) << path;
    return std::move(file).value_or(File());
  }

  // Gives kNone if the file opens. The opened file is not kept.
  static DosError OpenError(std::string_view path, Access access = Access::kRead,
                            Share share = Share::kDenyNone) {
    return File::Open(path, access, share).error();
  }

  // The directory has to be declared before the drive, which is built from its path. Members are
  // destroyed in reverse, so the mapping goes first.
  test::ScratchDirectory scratch_;
  test::ScopedDrive drive_{'D', scratch_.native()};
};

}  // namespace qx::platform
