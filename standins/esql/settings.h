// The stand-in's settings, from the environment and from the files beside each database.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qx::esql {

inline constexpr size_t kMaxNameLength = 18;

bool IsOnLine();
std::string UserName();

// Sorted.
std::vector<std::string> DatabaseNames();

// The files of one database.
class DatabaseFiles {
 public:
  // The case of `name` does not matter. Throws if there is no such database.
  explicit DatabaseFiles(std::string_view name);
  // An empty database without a log, named in lower case. Throws if there is one of that name.
  static DatabaseFiles Create(std::string_view name);

  std::string name() const { return data_.stem(); }

  const std::filesystem::path& data() const { return data_; }
  bool IsLogged() const;
  bool IsAnsi() const;
  void StartLog(bool ansi) const;

 private:
  DatabaseFiles() = default;
  std::filesystem::path Marker(const char* extension) const;

  std::filesystem::path data_;
};

}  // namespace qx::esql
