/*
 * Reads the settings from the environment at each call and keeps the state of a database in the
 * file system: a data file, plus marker files of the same stem whose mere existence says that it
 * is logged or ANSI. Looking up a database and creating one both go through the same directory
 * listing, so they agree on which names are taken. Nothing is cached, so a file added or removed
 * shows at the next call.
 */
#include "standins/esql/settings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "platform/ascii.h"
#include "standins/esql/error.h"

namespace qx::esql {
namespace {

constexpr size_t kMaxUserLength = 8;
constexpr char kData[] = ".db";
constexpr char kLogged[] = ".log";
constexpr char kAnsi[] = ".ansi";

// A variable that is set but empty counts as unset.
std::string Setting(const char* name, const char* otherwise) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : otherwise;
}

std::filesystem::path Directory() { return Setting("QUARRIX_ESQL_DIR", ""); }

}  // namespace

bool IsOnLine() { return !EqualsIgnoringCase(Setting("QUARRIX_ESQL_ENGINE", "OnLine"), "SE"); }

std::string UserName() { return Setting("QUARRIX_ESQL_USER", "quarrix").substr(0, kMaxUserLength); }

std::vector<std::string> DatabaseNames() {
  std::vector<std::string> names;
  // With an error code, a directory that cannot be opened gives an empty list instead of an
  // exception, and a lookup then ends in kNoDatabase.
  std::error_code unreadable;
  for (const auto& entry : std::filesystem::directory_iterator(Directory(), unreadable)) {
    const std::string name = entry.path().stem();
    if (entry.path().extension() == kData && name.size() <= kMaxNameLength) names.push_back(name);
  }
  std::ranges::sort(names);
  return names;
}

DatabaseFiles::DatabaseFiles(std::string_view name) {
  for (const std::string& known : DatabaseNames()) {
    if (!EqualsIgnoringCase(known, name)) continue;
    // Takes the spelling found on disk, not the caller's: "STORES" leads to stores.db even where
    // file names are case-sensitive.
    data_ = Directory() / (known + kData);
    return;
  }
  throw Error{kNoDatabase, std::string(name)};
}

DatabaseFiles DatabaseFiles::Create(std::string_view name) {
  const auto is_taken = [&](const std::string& known) { return EqualsIgnoringCase(known, name); };
  if (name.size() > kMaxNameLength) throw Error{kBadName, std::string(name)};
  if (std::ranges::any_of(DatabaseNames(), is_taken)) {
    throw Error{kCannotCreateDatabase, std::string(name)};
  }
  DatabaseFiles files;
  files.data_ = Directory() / (AsciiLower(name) + kData);
  if (!std::ofstream(files.data_)) throw Error{kCannotCreateDatabase, std::string(name)};
  return files;
}

// An ANSI database counts as logged even without a .log marker.
bool DatabaseFiles::IsLogged() const { return exists(Marker(kLogged)) || IsAnsi(); }

bool DatabaseFiles::IsAnsi() const { return exists(Marker(kAnsi)); }

void DatabaseFiles::StartLog(bool ansi) const {
  // Append mode creates a missing marker and leaves an existing one as it is.
  if (!std::ofstream(Marker(ansi ? kAnsi : kLogged), std::ios::app)) {
    throw Error{kRefused, "the log cannot be started"};
  }
}

std::filesystem::path DatabaseFiles::Marker(const char* extension) const {
  return std::filesystem::path(data_).replace_extension(extension);
}

}  // namespace qx::esql
