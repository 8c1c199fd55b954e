#include "standins/requester/directory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <span>

#include "platform/ascii.h"
#include "standins/requester/failure.h"
#include "standins/requester/home.h"

namespace qx::requester {
namespace {

using Entries = std::vector<DirectoryEntry>;

constexpr std::string_view kFileName = "directory";
constexpr size_t kLongestName = sizeof(DirectoryEntry::alias);

std::string_view TextOf(std::span<const char> field) { return Trim({field.data(), field.size()}); }

void Fill(std::span<char> field, std::string_view text) {
  std::ranges::fill(field, ' ');
  text.copy(field.data(), field.size());
}

std::string CheckedName(std::string_view name, Code if_bad) {
  const auto is_allowed = [](char c) {
    return IsAsciiAlnum(c) || c == '$' || c == '#' || c == '@';
  };
  if (name.empty() || name.size() > kLongestName || !std::ranges::all_of(name, is_allowed)) {
    throw Failure{if_bad, std::string(name)};
  }
  return AsciiUpper(name);
}

Entries::iterator Find(Entries& entries, std::string_view alias) {
  return std::ranges::find_if(entries, [alias](const DirectoryEntry& entry) {
    return EqualsIgnoringCase(TextOf(entry.alias), alias);
  });
}

// Empty if there is no file.
Entries Load() {
  const std::filesystem::path path = HomeFile(kFileName);
  if (!std::filesystem::exists(path)) return {};
  std::ifstream file(path, std::ios::binary);
  Entries entries;
  for (DirectoryEntry entry; file.read(reinterpret_cast<char*>(&entry), sizeof(entry));) {
    entries.push_back(entry);
  }
  if (!file.eof() || file.gcount() != 0) throw Failure{Code::kDirectoryDamaged};
  return entries;
}

// Readers see the old file or the new one, never a part.
void Store(const Entries& entries) {
  const std::filesystem::path draft = HomeFile("directory.new");
  std::ofstream file(draft, std::ios::binary);
  file.write(reinterpret_cast<const char*>(entries.data()),
             static_cast<std::streamsize>(std::span(entries).size_bytes()));
  file.close();
  if (!file) throw Failure{Code::kDirectoryDamaged};
  std::filesystem::rename(draft, HomeFile(kFileName));
}

// Keeps other programs from changing the directory.
class ChangeLock {
 public:
  ChangeLock() {
    const std::filesystem::path home = HomeFile("");
    std::filesystem::create_directories(home);
    descriptor_ = open(home.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) throw Failure{Code::kDirectoryDamaged};
    flock(descriptor_, LOCK_EX);
  }
  ChangeLock(const ChangeLock&) = delete;
  ChangeLock& operator=(const ChangeLock&) = delete;
  ~ChangeLock() { close(descriptor_); }

 private:
  int descriptor_;
};

}  // namespace

Entries ReadDirectory() {
  Entries entries = Load();
  if (!entries.empty()) return entries;
  const bool exists = std::filesystem::exists(HomeFile(kFileName));
  throw Failure{exists ? Code::kDirectoryEmpty : Code::kNoDirectory};
}

void Catalog(const NewEntry& entry) {
  DirectoryEntry stored = {.code_page = entry.code_page,
                           .adapter = static_cast<uint8_t>(entry.adapter)};
  Fill(stored.database, CheckedName(entry.database, Code::kBadDatabaseName));
  Fill(stored.alias, CheckedName(entry.alias, Code::kBadAlias));
  Fill(stored.node, entry.node.empty() ? "" : CheckedName(entry.node, Code::kBadNodeName));
  if (entry.comment.size() > sizeof(stored.comment)) throw Failure{Code::kBadComment};
  Fill(stored.comment, entry.comment);

  const ChangeLock lock;
  Entries entries = Load();
  if (Find(entries, entry.alias) != entries.end()) {
    throw Failure{Code::kDuplicateAlias, std::string(entry.alias)};
  }
  entries.push_back(stored);
  Store(entries);
}

void Uncatalog(std::string_view alias) {
  const ChangeLock lock;
  Entries entries = Load();
  const auto entry = Find(entries, alias);
  if (entry == entries.end()) throw Failure{Code::kUnknownAlias, std::string(alias)};
  entries.erase(entry);
  Store(entries);
}

CataloguedDatabase FindDatabase(std::string_view alias) {
  Entries entries = Load();
  const auto entry = Find(entries, alias);
  if (entry == entries.end()) throw Failure{Code::kUnknownAlias, std::string(alias)};
  return {CheckedName(TextOf(entry->database), Code::kBadDatabaseName), entry->code_page};
}

}  // namespace qx::requester
