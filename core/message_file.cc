/*
 * Keeps the entries of a message file in one string and finds a text by searching it for a NUL,
 * the key and "=".
 */
#include "core/message_file.h"

namespace qx::core {

void MessageFile::Load(std::string_view file) {
  // The leading NUL lets the first entry match like the later ones. Bytes after the file's last
  // NUL are dropped.
  std::string sound(1, '\0');
  for (size_t end = file.find('\0'); end != std::string_view::npos; end = file.find('\0')) {
    if (end < kLongestMessageEntry) sound += file.substr(0, end + 1);
    file.remove_prefix(end + 1);
  }
  entries_ = std::string_view(sound);
}

std::string_view MessageFile::CoreMessageLookup(std::string_view key) const {
  // A key with "=" could match into an entry's text.
  if (key.empty() || key.find('=') != std::string_view::npos) return {};
  const std::string start = '\0' + std::string(key) + '=';
  const size_t found = entries_.find(start);
  return found != std::string::npos ? entries_.c_str() + found + start.size() : "";
}

}  // namespace qx::core
