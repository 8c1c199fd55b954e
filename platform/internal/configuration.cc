/*
 * Builds the process's settings from three environment variables. The constructor begins with
 * defaults, and a parser's result replaces them only if the whole text was understood. Otherwise
 * the variable's name goes into `malformed`, which the drive table checks before it translates a
 * path.
 */
#include "platform/internal/configuration.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "platform/ascii.h"
#include "platform/drives.h"
#include "platform/internal/names.h"
#include "platform/internal/process_wide.h"

namespace qx::platform::internal {
namespace {

// `malformed` is a view of one of these names, which is valid because the arrays live as long as
// the program.
constexpr char kDrivesVariable[] = "QUARRIX_DRIVES";
constexpr char kCodePageVariable[] = "QUARRIX_CODEPAGE";
constexpr char kWindowsDirectoryVariable[] = "QUARRIX_WINDIR";

std::string_view Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "" : value;
}

// "N=/srv/share,remote"
std::optional<DriveSetting> ParseDrive(std::string_view entry) {
  if (!IsAsciiLetter(entry.front()) || !entry.substr(1).starts_with("=/")) return std::nullopt;
  std::string_view directory = entry.substr(2);
  DriveKind kind = DriveKind::kLocal;

  // A comma after the last "/" starts the mark, so a misspelt mark is never taken for a name.
  const size_t comma = directory.find(',', directory.rfind('/'));
  if (comma != std::string_view::npos) {
    // "/srv/a,b" is refused because "b" is no mark, while "/srv/a,b/" is a local directory, its
    // comma standing before the last "/".
    if (!EqualsIgnoringCase(Trim(directory.substr(comma + 1)), "remote")) return std::nullopt;
    directory = directory.substr(0, comma);
    kind = DriveKind::kRemote;
  }
  return DriveSetting{DriveNumber(entry.front()), std::string(directory), kind};
}

std::optional<std::vector<DriveSetting>> ParseDrives(std::string_view text) {
  std::vector<DriveSetting> drives;
  for (const std::string_view entry : Split(Trim(text), ";")) {
    const std::optional<DriveSetting> drive = ParseDrive(entry);
    // One bad entry, or a drive named twice as in "N=/a;N=/b", rejects the whole list, so no
    // half-read set of drives is used.
    if (!drive || std::ranges::count(drives, drive->drive, &DriveSetting::drive) != 0) {
      return std::nullopt;
    }
    drives.push_back(*drive);
  }
  return drives;
}

const CharMap* ParseCodePage(std::string_view text) {
  const std::optional<int> number = TextToNumber<int>(text);
  return number ? CharMap::ForCodePage(*number) : nullptr;
}

}  // namespace

Configuration::Configuration()
    : code_page(&CharMap::Of(Charset::kCp437)),
      windows_directory(Variable(kWindowsDirectoryVariable)) {
  if (const std::string_view text = Variable(kCodePageVariable); !text.empty()) {
    if (const CharMap* map = ParseCodePage(text)) {
      code_page = map;
    } else {
      malformed = kCodePageVariable;
    }
  }
  if (std::optional<std::vector<DriveSetting>> parsed = ParseDrives(Variable(kDrivesVariable))) {
    drives = std::move(*parsed);
  } else {
    // There is room for one name: if the code page is bad too, the drives are the ones reported.
    malformed = kDrivesVariable;
  }
}

Configuration& CurrentConfiguration() { return ProcessWide<Configuration>(); }

}  // namespace qx::platform::internal
