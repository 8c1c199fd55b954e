// A part of the crash sweep: a few kinds of change, killed at a few of their writes and syncs.
// scripts/crash-sweep runs all of it.

#include <gtest/gtest.h>

#include "tests/paradox/crash/crash_sweep.h"
#include "tests/paradox/fixtures/engine_host.h"

namespace qx::paradox::crash {
namespace {

TEST(CrashSweep, AKilledWriterCostsNoCommittedOrAcknowledgedRow) {
  test::EngineHost host;
  const struct {
    const char* kind;
    Mode mode;
    std::vector<int> writes, syncs;
  } cases[] = {
      // The last write of a session's close is its header; the first its evicted blocks.
      {"insert-split", Mode::kExclusive, {1, 5, 9}, {1}},
      {"insert-split", Mode::kShared, {1, 2, 3, 4, 5, 6}, {1, 2}},
      {"delete-block", Mode::kShared, {2, 4}, {1}},
      {"update", Mode::kExclusive, {2}, {1}},
      {"protect", Mode::kExclusive, {1, 2}, {1}},
      {"driver-insert", Mode::kShared, {3}, {1}},
  };
  for (const auto& c : cases) {
    SweepOptions options{.later_changes = 40, .writes = c.writes, .syncs = c.syncs};
    if (c.mode == Mode::kExclusive) options.session_changes = 4;
    const KindResult result = Sweep(c.kind, c.mode, options);
    const std::string name = std::string(c.kind) + ", " + std::string(ModeName(c.mode));
    EXPECT_EQ(result.problems, std::vector<std::string>()) << name;
    for (const PointResult& point : result.points) {
      EXPECT_EQ(point.findings, std::vector<std::string>())
          << name << ", " << Describe(point.point);
    }
  }
}

}  // namespace
}  // namespace qx::paradox::crash
