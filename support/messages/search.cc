#include "support/messages/search.h"

#include <array>
#include <vector>

#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "quarrix/return_codes.h"
#include "support/directories/directories.h"

namespace qx {
namespace {

std::string ProgramPath() {
  const std::string path = platform::Profile("KELVO.INI").Get("Quarrix", "Program Path");
  return path.ends_with('\\') ? path : path + '\\';
}

std::vector<std::string> Directories(std::string_view module, MessageSearch search) {
  std::vector<std::string> directories;
  std::array<char, platform::kMaxPathLength + 1> buffer = {};
  if (DirGetModuleDirectory(module, buffer) == RC_OK) directories.emplace_back(buffer.data());
  directories.push_back(ProgramPath());

  const char* path = platform::GetEnvironment("PATH", platform::NameMatch::kIgnoreCase);
  if (path != nullptr) {
    for (const std::string_view entry : platform::SearchListEntries(path)) {
      directories.emplace_back(entry);
    }
  }
  if (path == nullptr && search == MessageSearch::kFirstThatOpens) return directories;

  if (DirGetCurrentDirectory(buffer) == RC_OK) directories.emplace_back(buffer.data());
  return directories;
}

bool IsThere(const std::string& path, MessageSearch search) {
  if (search == MessageSearch::kFirstThatExists) return platform::FileExists(path);
  return platform::File::Open(path, platform::Access::kRead, platform::Share::kDenyNone).ok();
}

}  // namespace

std::optional<std::string> FindMessageFile(std::string_view module, MessageSearch search) {
  const std::string name = std::string(module) + ".ri";
  for (const std::string& directory : Directories(module, search)) {
    const std::string path = platform::JoinPath(directory, name);
    // The file may be read again after the current drive has changed.
    if (IsThere(path, search)) return platform::FullPath(path).value_or(path);
  }
  return std::nullopt;
}

}  // namespace qx
