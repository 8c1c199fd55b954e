// Loading modules. The file `name.so` is the module NAME, or NAME.DLL.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace qx::platform {

// From kFirstModuleHandle to 0xFFFF, since callers take smaller numbers for errors.
using ModuleHandle = uintptr_t;
inline constexpr ModuleHandle kFirstModuleHandle = 32;

// Loads a module, or counts one more load of it and gives the same handle. A bare name is looked
// for in the program directory only, in whatever case; anything else is a DOS path. Gives
// kFileNotFound, kPathNotFound, or kBadFormat for a file that the system cannot load.
Result<ModuleHandle> LoadModule(std::string_view name);

// Takes back one load; the last one unloads the module. Gives kInvalidHandle.
Status FreeModule(ModuleHandle module);

// The loads not yet taken back; 0 for a bad handle.
int ModuleLoadCount(ModuleHandle module);

// The address of an export of this very module, or null. The name's case matters.
void* FindExport(ModuleHandle module, std::string_view name);

// The same for a function: FindFunction<int16_t(int16_t)>(module, "WEP").
template <typename Signature>
Signature* FindFunction(ModuleHandle module, std::string_view name) {
  return reinterpret_cast<Signature*>(FindExport(module, name));
}

// The DOS path of a loaded module, such as "Z:\PDXDRV.DLL". Gives kInvalidHandle.
Result<std::string> ModuleFileName(ModuleHandle module);

// The same by the module's name, however it came into the process. Gives kFileNotFound if no such
// module is loaded.
Result<std::string> LoadedModuleFileName(std::string_view name);

// One load of a module, taken back on destruction.
class Module {
 public:
  static Result<Module> Load(std::string_view name);

  Module() = default;  // Holds nothing.
  Module(Module&& other) noexcept;
  Module& operator=(Module&& other) noexcept;
  ~Module();

  ModuleHandle handle() const { return handle_; }

  template <typename Signature>
  Signature* Function(std::string_view name) const {
    return FindFunction<Signature>(handle_, name);
  }

 private:
  ModuleHandle handle_ = 0;
};

}  // namespace qx::platform
