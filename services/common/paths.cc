/*
 * Cuts and joins paths as plain text, and looks a file up along PATH by asking the file system
 * about one candidate after another. A lookup that fails counts the same as a directory or a
 * hidden file: the search moves on.
 */
#include "services/common/paths.h"

#include "platform/environment.h"
#include "platform/file_system.h"

namespace qx::services {
namespace {

size_t OffsetAfterLast(std::string_view text, std::string_view characters) {
  const size_t last = text.find_last_of(characters);
  return last == std::string_view::npos ? 0 : last + 1;
}

bool IsOrdinaryFile(std::string_view path) {
  const platform::Result<platform::FileInfo> info = platform::GetFileInfo(path);
  return info.ok() && !info->is_directory() && !info->is_hidden();
}

}  // namespace

size_t FileNameOffset(std::string_view path) { return OffsetAfterLast(path, ":\\"); }

std::optional<std::string> BuildPath(std::string_view directory, std::string_view name,
                                     int levels) {
  size_t root_end = OffsetAfterLast(directory, ":");
  if (directory.substr(root_end).starts_with('\\')) ++root_end;

  std::string path(directory);
  // An empty directory or a bare "C:" gets no backslash, which would turn a relative path into one
  // from the root.
  if (path.size() > root_end && !path.ends_with('\\')) path += '\\';
  for (int level = 0; level < levels; ++level) {
    if (path.size() == root_end) return std::nullopt;
    // The closing backslash has to go first, or the offset would be the full length and nothing
    // would be cut: "C:\A\B\" becomes "C:\A\B", then "C:\A\".
    path.pop_back();
    path.resize(FileNameOffset(path));
  }
  return path.append(name);
}

std::optional<std::string> SvcSearchPathList(std::string_view name) {
  if (IsOrdinaryFile(name)) return std::string(name);
  const char* variable = platform::GetEnvironment("PATH");
  for (const std::string_view entry : platform::SearchListEntries(variable ? variable : "")) {
    std::string candidate(entry);
    if (!candidate.ends_with('\\')) candidate += '\\';
    candidate += name;
    if (candidate.size() > kMaxSearchedPath) break;
    if (IsOrdinaryFile(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace qx::services
