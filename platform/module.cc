/*
 * Opens shared libraries as modules and hands out small numeric handles for them from one
 * process-wide table. Each table entry owns a single dlopen reference, and its own count tells how
 * many loads share it. Names are turned from DOS to native form to find a file, and from native
 * back to DOS form to report or compare a loaded one. Module wraps one counted load, so its moves
 * and its destructor must keep that count balanced.
 */
#include "platform/module.h"

#include <dlfcn.h>
#include <link.h>

#include <filesystem>
#include <memory>
#include <utility>

#include "platform/ascii.h"
#include "platform/code_page.h"
#include "platform/internal/handle_table.h"
#include "platform/internal/location.h"
#include "platform/internal/names.h"
#include "platform/internal/process_wide.h"
#include "platform/path.h"

namespace qx::platform {
namespace {

using internal::kDosModuleExtension;
using internal::kNativeModuleExtension;

// Ties dlclose to ownership: each successful dlopen is matched by one dlclose when its Library
// goes, and a null Library closes nothing.
struct LibraryCloser {
  void operator()(void* library) const { dlclose(library); }
};
using Library = std::unique_ptr<void, LibraryCloser>;

struct LoadedModule {
  Library library;
  std::string native_path;
  // Starts at 1 for the load that made the entry. Later loads raise this number and keep no dlopen
  // reference of their own.
  int load_count = 1;
};

using ModuleTable = internal::HandleTable<LoadedModule, kFirstModuleHandle, UINT16_MAX>;

ModuleTable& Modules() { return internal::ProcessWide<ModuleTable>(); }

std::string WithDefaultExtension(std::string_view name) {
  std::string path(name);
  // Looks for the point in the name alone, so "D:\a.b\PDXDRV" still gets the extension.
  if (NamePart(name).find('.') == std::string_view::npos) path += kDosModuleExtension;
  return path;
}

Result<std::string> FindModuleFile(std::string_view name) {
  if (!DirectoryPart(name).empty()) return internal::LocateFileOrImage(WithDefaultExtension(name));
  const Result<std::string> directory = ProgramDirectory();
  if (!directory.ok()) return directory.error();
  return internal::LocateFileOrImage(JoinPath(*directory, WithDefaultExtension(name)));
}

// "PDXDRV.DLL" for ".../pdxdrv.so"; empty if the name cannot be spelt.
std::string DosModuleName(const std::filesystem::path& native_path) {
  std::string name = native_path.filename();
  // The native extension is swapped for the DOS one before upper-casing; a name with any other
  // ending keeps it.
  if (EndsWithIgnoringCase(name, kNativeModuleExtension)) {
    name.resize(name.size() - kNativeModuleExtension.size());
    name += kDosModuleExtension;
  }
  return Utf8ToOem(internal::UpperCaseName(name)).value_or("");
}

Result<std::string> DosModulePath(const std::filesystem::path& native_path) {
  // The program directory gets its own letter first, which then is the deepest drive.
  ProgramDirectory().IgnoreError();
  // Only the directory is converted by drive. The file name is put on afterwards, so that the path
  // shows the DOS module name and not the native one.
  const Result<std::string> directory = DosPathOf(native_path.parent_path().string());
  if (!directory.ok()) return directory.error();
  return JoinPath(*directory, DosModuleName(native_path));
}

// dlsym also searches the libraries that a module depends on.
bool IsDefinedIn(const Library& library, void* address) {
  link_map* module = nullptr;
  void* definer = nullptr;
  Dl_info info;
  // The order matters: `module` and `definer` are set by the two calls, and may be compared only
  // once both have succeeded. Equal link maps mean that the address lies in this very library.
  return dlinfo(library.get(), RTLD_DI_LINKMAP, &module) == 0 &&
         dladdr1(address, &info, &definer, RTLD_DL_LINKMAP) != 0 && definer == module;
}

std::vector<std::string> LoadedLibraryPaths() {
  std::vector<std::string> paths;
  const auto add = [](dl_phdr_info* library, size_t, void* list) {
    // The name is copied, since the list is used after the iteration ends. The main program is
    // normally listed with an empty name.
    static_cast<std::vector<std::string>*>(list)->emplace_back(library->dlpi_name);
    return 0;
  };
  dl_iterate_phdr(add, &paths);
  return paths;
}

}  // namespace

Result<ModuleHandle> LoadModule(std::string_view name) {
  const Result<std::string> path = FindModuleFile(name);
  if (!path.ok()) return path.error();
  // RTLD_NOW makes an unresolved symbol fail here and not at some later call. RTLD_LOCAL keeps the
  // exports out of the global scope, so that modules may export the same names.
  Library library(dlopen(path->c_str(), RTLD_NOW | RTLD_LOCAL));
  if (library == nullptr) return DosError::kBadFormat;

  // dlopen gives the same pointer for a library that is already open, even by another path, so
  // comparing pointers finds its entry. The extra reference is then closed when `library` goes out
  // of scope, and the entry keeps its own.
  std::optional<uint16_t> handle =
      Modules().FindIf([&](const LoadedModule& module) { return module.library == library; });
  if (handle) {
    ++Modules().Find(*handle)->load_count;
  } else {
    handle = Modules().Add({std::move(library), *path});
  }
  if (!handle) return DosError::kOutOfMemory;
  return ModuleHandle{*handle};
}

Status FreeModule(ModuleHandle module) {
  LoadedModule* loaded = Modules().Find(module);
  if (loaded == nullptr) return DosError::kInvalidHandle;
  // After two loads the first call leaves a count of 1 and a valid handle; the second removes the
  // entry.
  if (--loaded->load_count == 0) Modules().Remove(module);
  return kOk;
}

int ModuleLoadCount(ModuleHandle module) {
  const LoadedModule* loaded = Modules().Find(module);
  return loaded == nullptr ? 0 : loaded->load_count;
}

void* FindExport(ModuleHandle module, std::string_view name) {
  const LoadedModule* loaded = Modules().Find(module);
  if (loaded == nullptr) return nullptr;
  void* address = dlsym(loaded->library.get(), std::string(name).c_str());
  return address != nullptr && IsDefinedIn(loaded->library, address) ? address : nullptr;
}

Result<std::string> ModuleFileName(ModuleHandle module) {
  const LoadedModule* loaded = Modules().Find(module);
  if (loaded == nullptr) return DosError::kInvalidHandle;
  return DosModulePath(loaded->native_path);
}

Result<std::string> LoadedModuleFileName(std::string_view name) {
  // The wanted name takes the same route as the loaded ones, so "pdxdrv" and ".../pdxdrv.so" both
  // become "PDXDRV.DLL".
  const std::string wanted =
      DosModuleName(OemToUtf8(WithDefaultExtension(NamePart(name))).value_or(""));
  // An empty name must stop here, as it would equal that of a loaded library whose name cannot be
  // spelt.
  if (wanted.empty()) return DosError::kFileNotFound;
  for (const std::string& path : LoadedLibraryPaths()) {
    if (DosModuleName(path) == wanted) return DosModulePath(path);
  }
  return DosError::kFileNotFound;
}

Result<Module> Module::Load(std::string_view name) {
  const Result<ModuleHandle> handle = LoadModule(name);
  if (!handle.ok()) return handle.error();
  Module module;
  module.handle_ = *handle;
  return module;
}

// The source is left with 0, so its destructor does not take back the load that moved.
Module::Module(Module&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}

// After the swap `taken` holds the old handle and frees it on return. Moving a module onto itself
// leaves it with its handle.
Module& Module::operator=(Module&& other) noexcept {
  Module taken(std::move(other));
  std::swap(handle_, taken.handle_);
  return *this;
}

// A handle of 0 is below the first valid one, so for an empty Module the call only gives an error,
// which is dropped.
Module::~Module() { FreeModule(handle_).IgnoreError(); }

}  // namespace qx::platform
