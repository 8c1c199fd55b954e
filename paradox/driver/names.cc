/*
 * Turns what the host names into the system code page and checks it against the rules of DOS.
 * Texts pass through the converter with a limit in bytes, and those that do not fit the rules are
 * told in the frame. The directory functions at the end deal with paths that are already
 * converted, and share AsDirectory for the closing backslash.
 */
#include "paradox/driver/names.h"

#include <algorithm>
#include <array>
#include <utility>

#include "paradox/engine/dos_services.h"
#include "platform/drives.h"
#include "platform/path.h"
#include "support/kit/common_slots.h"

namespace qx::paradox {
namespace {

constexpr size_t kLongestTableName = 8;
constexpr size_t kLongestUserName = 15;

// Besides wildcards and separators, what no DOS name has. A directory search does not see a file
// with such a name, so the table could be created, and then created again over its rows.
bool IsForbiddenInName(char c) {
  constexpr std::string_view kForbidden = "*?\\/: +,;=[]<>|\"";
  // Without the cast, letters from 128 up would be negative where char is signed, and would count
  // as control characters.
  return static_cast<unsigned char>(c) < ' ' || kForbidden.find(c) != std::string_view::npos;
}

std::string TidyNetworkDirectory(std::string_view directory) {
  // "C:\DATA\" loses its last backslash, but "C:\" keeps it, since "C:" would mean the current
  // directory of the drive. An empty text stops at the first test, before substr(1) could throw.
  if (directory.ends_with('\\') && directory.substr(1) != ":\\") directory.remove_suffix(1);
  return std::string(TrimBlanks(directory));
}

}  // namespace

std::optional<std::string> ConvertName(PdxStatusFrame& frame, Converter converter,
                                       const char* lmbcs, size_t limit) {
  NativeText name = converter.ToNative(lmbcs, limit);
  if (name.complete) return std::move(name.text);
  frame.FailWithLmbcs(PdxStatus::kNotConvertedToNative, TextOrEmpty(lmbcs));
  return std::nullopt;
}

std::optional<std::string_view> PdxValidTableName(PdxStatusFrame& frame, std::string_view name,
                                                  std::string_view extension,
                                                  std::optional<std::string_view> shown) {
  // The rest begins with the dot, so the extension must be given with its dot too. With ".DB",
  // "ORDERS.DB" gives "ORDERS", while "ORDERS.DB.DB" is refused. The result is a view into `name`
  // and lives no longer than that text.
  const std::string_view stem = name.substr(0, name.find('.'));
  const std::string_view rest = name.substr(stem.size());
  if (!stem.empty() && stem.size() <= kLongestTableName &&
      std::ranges::none_of(stem, IsForbiddenInName) &&
      (rest.empty() || EqualsIgnoringCase(rest, extension))) {
    return stem;
  }
  frame.Fail(PdxStatus::kBadTableName, shown.value_or(name));
  return std::nullopt;
}

std::optional<Credentials> ConvertCredentials(PdxStatusFrame& frame, Converter converter,
                                              const char* user, const char* password,
                                              const char* network_directory) {
  NativeText native_password = converter.ToNative(password, kLongestPassword);
  if (!native_password.complete) {
    frame.Fail(PdxStatus::kBadPassword);
    return std::nullopt;
  }
  const std::optional<std::string> directory =
      ConvertName(frame, converter, network_directory, platform::kMaxPathLength);
  if (!directory) return std::nullopt;
  // An incomplete user name is not refused, unlike the password and the directory. Blanks are
  // trimmed from the user and the directory, but stay in the password.
  return Credentials{
      .user = std::string(TrimBlanks(converter.ToNative(user, kLongestUserName).text)),
      .password = std::move(native_password.text),
      .network_directory = TidyNetworkDirectory(*directory)};
}

std::string AsDirectory(std::string path) {
  if (!path.empty() && !path.ends_with('\\') && !path.ends_with(':')) path += '\\';
  return path;
}

std::optional<std::string> CurrentDirectoryOf(int drive) {
  std::array<char, platform::kMaxPathLength + 1> below_root = {};
  if (PxGetCurrentDir(drive, below_root) != 0) return std::nullopt;
  return AsDirectory(platform::DriveLetter(drive) + std::string(":\\") + below_root.data());
}

bool PdxDirectoryExists(const std::string& path) {
  constexpr uint8_t kMask = platform::kAttributeDirectory | platform::kAttributeHidden;
  PxFindRecord search;
  const int16_t error = PxFindFirstFile(AsDirectory(path) + "*.*", kMask, search);
  PxEndFindFile(search);
  // A directory without a matching file gives another error, and so counts as existing.
  return error != static_cast<int16_t>(platform::DosError::kPathNotFound);
}

}  // namespace qx::paradox
