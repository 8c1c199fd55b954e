// Kills a writer of a table at each of its writes and syncs in turn, lets a later user work on the
// table as usual, and then checks with a reader of its own that no committed or acknowledged row
// is lost, that no refused one is there, and that the engine's reads return every row that the
// blocks hold.
//
// A change is acknowledged as docs/paradox-engine.md says: in a shared table when the operation
// answers 0, in an exclusive one when its close does. The rows of the change in flight may be there
// or not, but whole, and once.

#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/faults.h"

namespace qx::paradox::crash {

// Exclusive: one session on a local drive that makes several changes in its buffers, then closes.
// Shared: the engine started on a drive marked remote, each change written through.
enum class Mode { kExclusive, kShared };

std::string_view ModeName(Mode mode);

// The kinds of change, by name: "insert-split", "insert", "update", "update-key", "delete-block",
// "create", "protect", "unprotect", "memo", "driver-insert".
std::vector<std::string> KindNames();

struct SweepOptions {
  int later_changes = 300;  // What the later user does after the crash.
  int session_changes = 0;  // Changes in the killed session; 0 for the kind's own number.
  // Which kill points to try, from 1; all when empty.
  std::vector<int> writes;
  std::vector<int> syncs;
};

struct KillPoint {
  platform::FileOperation operation = platform::FileOperation::kWrite;
  int n = 0;  // Killed just before its nth such operation, counted from 1.
};

std::string Describe(const KillPoint& point);

struct PointResult {
  KillPoint point;
  std::vector<std::string> findings;  // What is wrong; empty if nothing is.
  std::vector<std::string> notes;     // What the crash left that the next user set right.
};

struct KindResult {
  std::string kind;
  Mode mode = Mode::kExclusive;
  int writes = 0;  // In the change when nothing kills it.
  int syncs = 0;
  std::vector<std::string> problems;  // Of the sweep itself, such as a change that did not work.
  std::vector<PointResult> points;
};

// Sweeps one kind of change in one mode, and calls `report` after each kill point.
KindResult Sweep(const std::string& kind, Mode mode, const SweepOptions& options,
                 const std::function<void(const PointResult&)>& report = {});

}  // namespace qx::paradox::crash
