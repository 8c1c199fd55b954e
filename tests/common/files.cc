/*
 * Reads, writes and lists files by native path, and gives each ScratchDirectory its own folder
 * under one temporary directory, mapped as a DOS drive. The folders share a Root through a counted
 * pointer, so the temporary directory and the mapping go with the last of them. Reading, writing
 * and creating throw on failure, while removal, which runs in destructors, ignores errors.
 */
#include "tests/common/files.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "platform/bytes.h"
#include "platform/path.h"
#include "tests/common/settings.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

constexpr char kScratchLetter = 'S';

// Also removes what a test has left without permissions.
void RemoveTree(const fs::path& path) {
  std::error_code ignored;
  // Asks about the link itself, so a symbolic link to a directory is removed and its target is
  // left alone.
  if (fs::is_directory(fs::symlink_status(path, ignored))) {
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (const fs::directory_entry& entry : fs::directory_iterator(path, ignored)) {
      RemoveTree(entry.path());
    }
  }
  fs::remove(path, ignored);
}

fs::path MakeTemporaryDirectory() {
  std::string path = fs::temp_directory_path() / "quarrix-test-XXXXXX";
  // Writes the final name over the six X's in place, which is why the path is a mutable string.
  if (mkdtemp(path.data()) == nullptr) throw std::runtime_error("cannot make " + path);
  return fs::canonical(path);
}

}  // namespace

// The directory behind the scratch drive, which lasts as long as any scratch directory does.
class ScratchDirectory::Root {
 public:
  // The weak pointer keeps no Root alive. Once the last holder is gone, the next call makes a new
  // temporary directory and counts from D1 again.
  static std::shared_ptr<Root> Get() {
    static std::weak_ptr<Root> current;
    std::shared_ptr<Root> root = current.lock();
    if (root == nullptr) current = root = std::make_shared<Root>();
    return root;
  }

  ~Root() { RemoveTree(native_); }

  // A forked child counts from the same number as its parent, so a name may be taken.
  fs::path MakeDirectory() {
    while (true) {
      fs::path path = native_ / ("D" + std::to_string(++count_));
      // False means that the name exists; other failures throw, so the loop goes on only for taken
      // names.
      if (fs::create_directory(path)) return path;
    }
  }

  const ScopedDrive& drive() const { return drive_; }

 private:
  // Must precede drive_, whose initializer maps it.
  fs::path native_ = MakeTemporaryDirectory();
  ScopedDrive drive_{kScratchLetter, native_};
  int count_ = 0;
};

std::string ReadFile(const fs::path& path) {
  const std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

std::vector<std::byte> ReadFileBytes(const fs::path& path) {
  const std::string contents = ReadFile(path);
  const ByteView bytes = AsBytes(contents);
  return {bytes.begin(), bytes.end()};
}

void WriteFile(const fs::path& path, std::string_view contents) {
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  // Flushed before the check, or a failure to write the last bytes would only come up in the
  // destructor, unseen.
  file << contents << std::flush;
  if (!file) throw std::runtime_error("cannot write " + path.string());
}

void WriteFile(const fs::path& path, std::span<const std::byte> contents) {
  WriteFile(path, AsText(contents));
}

std::vector<std::string> ListNames(const fs::path& directory) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory)) {
    names.push_back(entry.path().filename());
  }
  std::ranges::sort(names);
  return names;
}

ScratchDirectory::ScratchDirectory() : root_(Root::Get()), native_(root_->MakeDirectory()) {}

ScratchDirectory::~ScratchDirectory() { RemoveTree(native_); }

fs::path ScratchDirectory::native(std::string_view name) const {
  return name.empty() ? native_ : native_ / name;
}

std::string ScratchDirectory::dos(std::string_view name) const {
  const std::string directory = root_->drive().dos(native_.filename().string());
  return name.empty() ? directory : platform::JoinPath(directory, name);
}

}  // namespace qx::test
