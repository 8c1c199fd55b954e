// The words that the user has chosen to skip or to replace everywhere.

#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qx::spell {

// Words are in the internal character set and match exactly; replacements are the caller's own.
class SkipList {
 public:
  struct Entry {
    std::optional<std::string> replacement;  // None for a word to skip.
  };

  // Each kind has room for 65 calls. A word that is listed already stays as it is, but counts.
  bool Skip(std::string_view word) { return SpSkipInsert(word, {}, skip_count_); }
  bool Replace(std::string_view word, std::string_view replacement) {
    return SpSkipInsert(word, {std::string(replacement)}, replace_count_);
  }

  const Entry* SpSkipFind(std::string_view word) const {
    const auto found = entries_.find(word);
    return found == entries_.end() ? nullptr : &found->second;
  }

 private:
  static constexpr int kMaxCount = 65;

  bool SpSkipInsert(std::string_view word, const Entry& entry, int& count) {
    if (count == kMaxCount) return false;
    entries_.emplace(word, entry);
    ++count;
    return true;
  }

  std::map<std::string, Entry, std::less<>> entries_;
  int skip_count_ = 0;
  int replace_count_ = 0;
};

}  // namespace qx::spell
