/*
 * Looks a variable up in `environ`, puts its value into DOS form and hands out a pointer to a copy
 * that is kept for the life of the process. PATH is rebuilt directory by directory, while other
 * values are converted whole or not at all.
 */
#include "platform/environment.h"

#include <unistd.h>

#include <optional>
#include <set>
#include <string>

#include "platform/ascii.h"
#include "platform/code_page.h"
#include "platform/internal/names.h"
#include "platform/internal/posix.h"
#include "platform/internal/process_wide.h"
#include "platform/path.h"

namespace qx::platform {
namespace {

struct Variable {
  std::string_view name;
  std::string_view value;
};

// Every value that has been handed out, kept so that its address stays valid.
struct KeptValues {
  // A set does not move its elements as it grows, and equal values share one, so repeated requests
  // for an unchanged variable take no more room.
  std::set<std::string> values;
};

std::optional<Variable> FindVariable(std::string_view name, NameMatch match) {
  std::optional<Variable> found;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    const Variable variable = {text.substr(0, equals), text.substr(equals + 1)};
    if (variable.name == name) return variable;
    // The search goes on after a loose match, since an exact one may follow; the first loose match
    // is the one kept.
    if (!found && match == NameMatch::kIgnoreCase && EqualsIgnoringCase(variable.name, name)) {
      found = variable;
    }
  }
  return found;
}

std::string DosSearchPath(std::string_view native_list) {
  std::string list;
  for (const std::string_view directory : internal::Split(native_list, ":")) {
    if (!internal::IsDirectory(std::string(directory))) continue;
    const Result<std::string> path = DosPathOf(directory);
    // A directory with ";" in its path would read back as two entries.
    if (!path.ok() || path->find(';') != std::string::npos) continue;
    if (!list.empty()) list += ';';
    list += *path;
  }
  return list;
}

}  // namespace

const char* GetEnvironment(std::string_view name, NameMatch match) {
  const std::optional<Variable> variable = FindVariable(name, match);
  if (!variable) return nullptr;
  const std::optional<std::string> value =
      variable->name == "PATH" ? DosSearchPath(variable->value) : Utf8ToOem(variable->value);
  if (!value) return nullptr;
  return internal::ProcessWide<KeptValues>().values.insert(*value).first->c_str();
}

std::vector<std::string_view> SearchListEntries(std::string_view list) {
  return internal::Split(list, ";");
}

}  // namespace qx::platform
