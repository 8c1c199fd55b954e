#include "paradox/engine/engine_state.h"

#include <memory>
#include <string>

#include "paradox/engine/engine.h"

namespace qx::paradox {
namespace {

constexpr size_t kMaxNetworkDirectoryLength = kNetworkDirectorySize - 2;

// It has no destructor, because the host that lent the memory may be gone when the module goes.
PxEngineState* started_engine = nullptr;

PxResultCode Start(std::string_view user_name, std::string directory) {
  if (!directory.ends_with('\\') && !directory.ends_with(':')) directory += '\\';
  PX_TRY_ASSIGN(NetFile net_file, NetFile::Join(directory, user_name));
  auto engine = std::make_unique<PxEngineState>(std::move(net_file));
  engine->user_name = user_name;
  engine->network_directory = directory;
  started_engine = engine.release();
  return PXE_OK;
}

}  // namespace

PxEngineState* StartedEngine() { return started_engine; }

PxResultCode PxInitEngine(std::string_view user_name, std::string_view network_directory) {
  if (started_engine != nullptr) return PXE_BUSY;
  if (user_name.empty() || network_directory.empty() ||
      network_directory.size() > kMaxNetworkDirectoryLength) {
    return PXE_BAD_ARGUMENT;
  }
  return Guarded([&] {
    return Start(user_name.substr(0, kMaxUserNameLength), std::string(network_directory));
  });
}

PxResultCode PxExitEngine() {
  const std::unique_ptr<PxEngineState> engine(std::exchange(started_engine, nullptr));
  if (engine == nullptr) return PXE_WRONG_MODE;
  return Guarded([&] { return engine->net_file.Leave(); });
}

}  // namespace qx::paradox
