#include "standins/host/loader.h"

#include <utility>

#include "platform/ascii.h"
#include "quarrix/module.h"

namespace qx::host {
namespace {

std::string_view ResolveAlias(std::string_view name) {
  return EqualsIgnoringCase(name, "qxsrvw") ? "SYSSVCB" : name;
}

}  // namespace

std::optional<Loader::Loaded> Loader::Load(std::string_view name) {
  name = ResolveAlias(name);
  const auto substitute = substitutes_.find(AsciiUpper(name));
  if (substitute == substitutes_.end()) return LoadFile(name);
  if (!substitute->second) return std::nullopt;
  const ModuleRef module = next_substitute_++;
  loads_.emplace(module, Use{.name = std::string(name)});
  return Loaded{module, *substitute->second};
}

std::optional<Loader::Loaded> Loader::LoadFile(std::string_view name) {
  platform::Result<platform::Module> module = platform::Module::Load(name);
  if (!module.ok()) return std::nullopt;
  auto* init_driver = module->Function<decltype(INIT_DRIVER)>("INIT_DRIVER");
  if (init_driver == nullptr) return std::nullopt;
  const Loaded loaded = {module->handle(), init_driver()};
  loads_.emplace(loaded.module, Use{std::string(name), std::move(*module)});
  return loaded;
}

bool Loader::Unload(ModuleRef module) {
  // The entry leaves the map before its module goes, as a module that goes may unload others.
  const auto use = loads_.extract(module);
  if (!use) faults_ += "unloaded " + std::to_string(module) + ", which is no module\n";
  return !use.empty();
}

void Loader::UnloadAll() {
  while (!loads_.empty()) Unload(loads_.begin()->first);
}

void Loader::Substitute(std::string_view name, std::optional<uintptr_t> entry) {
  substitutes_[AsciiUpper(ResolveAlias(name))] = entry;
}

std::string Loader::Problems() const {
  std::string lines = faults_;
  for (const auto& [module, use] : loads_) lines += use.name + " is still loaded\n";
  return lines;
}

}  // namespace qx::host
