#include "paradox/engine/file_names.h"

#include "paradox/engine/engine.h"
#include "platform/ascii.h"
#include "platform/path.h"

namespace qx::paradox {
namespace {

constexpr size_t kMaxTablePathLength = 132;

}  // namespace

bool HasExtension(std::string_view path) {
  return platform::NamePart(path).find('.') != std::string_view::npos;
}

PxResult<std::string> FileNameOf(std::string_view path, std::string_view extension) {
  if (path.size() > kMaxTablePathLength || HasExtension(path)) return PXE_BAD_NAME;
  return std::string(path) + '.' + std::string(extension);
}

PxResultCode PxMakeFileName(std::string_view path, std::string_view extension,
                            std::string& file_name) {
  return Guarded([&] {
    PX_TRY_ASSIGN(file_name, FileNameOf(path, extension));
    return PXE_OK;
  });
}

std::string LockFileNameOf(std::string_view path) {
  std::string name(platform::DirectoryPart(path));
  return name + AsciiUpper(platform::NamePart(path)) + '.' + std::string(kLockExtension);
}

}  // namespace qx::paradox
