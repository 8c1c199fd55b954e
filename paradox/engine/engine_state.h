// What the engine keeps from PxInitEngine to PxExitEngine.

#pragma once

#include <utility>

#include "paradox/engine/memory.h"
#include "paradox/engine/net_file.h"

namespace qx::paradox {

constexpr size_t kNetworkDirectorySize = 80;  // With its separator and terminator.

struct TakenLock {
  EngineString lock_file;
  EngineString extension;
  int kind = 0;
};

struct PxEngineState : EngineObject {
  explicit PxEngineState(NetFile joined) : net_file(std::move(joined)) {}

  User user() const { return {net_file.user_number(), user_name}; }

  NetFile net_file;
  EngineString user_name;
  EngineString network_directory;  // It ends in a backslash or a colon.

  // A user who crashed and came back can have the same number and name as before. This tells the
  // locks that it has taken since from those that it left behind.
  EngineVector<TakenLock> taken_locks;
};

// Null unless the engine is started.
PxEngineState* StartedEngine();

}  // namespace qx::paradox
