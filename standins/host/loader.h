// The host's module loader. It knows every load, so that it can tell which were not taken back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/module.h"
#include "quarrix/host_services.h"

namespace qx::host {

class Loader {
 public:
  struct Loaded {
    ModuleRef module;
    uintptr_t entry;  // The result of INIT_DRIVER.
  };

  // Loads NAME or NAME.DLL from the program directory, or a DOS path. "qxsrvw", the services driver
  // that DBCORE asks for by default, is SYSSVCB. A module without INIT_DRIVER is refused.
  std::optional<Loaded> Load(std::string_view name);

  // Takes back one load. A module that is not loaded is noted as a fault.
  bool Unload(ModuleRef module);

  // Takes back every load that is left.
  void UnloadAll();

  // From now on a load of `name`, in whatever case, gives `entry` and opens no file; or it fails,
  // if there is no entry.
  void Substitute(std::string_view name, std::optional<uintptr_t> entry);

  size_t load_count() const { return loads_.size(); }

  // A line for each fault so far, and for each load that was not taken back.
  std::string Problems() const;

 private:
  // Above all of the platform's handles.
  static constexpr ModuleRef kFirstSubstitute = 0x10000;

  struct Use {
    std::string name;
    platform::Module module;  // Holds nothing for a substitute.
  };

  std::optional<Loaded> LoadFile(std::string_view name);

  std::multimap<ModuleRef, Use> loads_;
  std::map<std::string, std::optional<uintptr_t>> substitutes_;  // By upper-case name.
  ModuleRef next_substitute_ = kFirstSubstitute;
  std::string faults_;
};

}  // namespace qx::host
