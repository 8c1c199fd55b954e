#include "tests/drivers/opening.h"

#include <gtest/gtest.h>

#include <optional>

#include "standins/host/driver.h"

namespace qx::test {

std::vector<int> OpenDriverUnderFailures(const std::string& module, host::MemoryMode mode,
                                         const host::Login& login,
                                         const std::function<void(host::Host&)>& prepare) {
  std::optional<host::DriverDetails> whole;
  std::vector<int> codes;
  // The 0th allocation is none: the first round is the one without a failure.
  for (size_t nth = 0;; ++nth) {
    SCOPED_TRACE("allocation " + std::to_string(nth));
    host::Host host(mode);
    if (prepare) prepare(host);
    host.FailAllocation(nth);
    bool struck = false;
    {
      host::Driver driver(host, module);
      const int16_t code = driver.Open(login);
      struck = host.allocation_failed();
      host::DriverDetails details;
      if (code == RC_OK) {
        EXPECT_EQ(driver.GetDetails(details), RC_OK);
        // A code page may lack its description for want of memory, but not its place; the host
        // reads the version pair that it is given.
        if (whole) {
          EXPECT_EQ(details.charsets.size(), whole->charsets.size());
          EXPECT_EQ(details.version.major, whole->version.major);
          EXPECT_EQ(details.version.minor, whole->version.minor);
        }
      }
      if (nth == 0) {
        EXPECT_EQ(code, RC_OK) << driver.last_error().message;
        whole = details;
      } else if (struck) {
        codes.push_back(code);
      }
    }
    EXPECT_EQ(host.Problems(), "");
    if ((nth > 0 && !struck) || testing::Test::HasFatalFailure() || nth > 1000) return codes;
  }
}

}  // namespace qx::test
