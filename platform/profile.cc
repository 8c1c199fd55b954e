/*
 * Reads and edits profiles on disk, keeping no text between calls: each Get, Keys or edit opens
 * the file and parses it afresh. Reads treat a profile that cannot be opened or read as empty.
 * Edits hold the file with all sharing denied while they read it, change the text in memory and,
 * if it differs, put a new file in its place.
 */
#include "platform/profile.h"

#include <charconv>
#include <functional>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/internal/profile_text.h"
#include "platform/path.h"

namespace qx::platform {
namespace {

using internal::ProfileText;
using Edit = std::function<void(ProfileText&)>;

// The limit for one opening as a whole, not for each try.
constexpr std::chrono::seconds kWaitForOtherUsers(5);

enum class IfMissing : uint8_t { kFail, kCreate };

// A writer denies all, so readers and other writers take turns with it.
Result<File> OpenProfile(const std::string& name, Access access, IfMissing if_missing) {
  std::string path = name;
  // Only a bare name goes to the Windows directory. "D:X.INI" has the directory part "D:" and is
  // used as given.
  if (DirectoryPart(name).empty()) {
    const Result<std::string> directory = WindowsDirectory();
    if (!directory.ok()) return directory.error();
    path = JoinPath(*directory, name);
  }
  const Share share = access == Access::kRead ? Share::kDenyNone : Share::kDenyAll;
  const Deadline deadline(kWaitForOtherUsers);
  while (true) {
    // With kCreate an existing profile is opened with its contents, not emptied, and `access`
    // counts only through the share mode chosen above.
    Result<File> file = if_missing == IfMissing::kCreate
                            ? File::Create(path, IfExists::kOpen, share)
                            : File::Open(path, access, share);
    // Only a sharing violation is tried again. When the time is up, that violation is what the
    // caller gets.
    if (file.error() != DosError::kSharingViolation || !deadline.Pause()) return file;
  }
}

ProfileText ReadProfile(const std::string& name) {
  Result<File> file = OpenProfile(name, Access::kRead, IfMissing::kFail);
  return ProfileText(file.ok() ? file->ReadToEnd().value_or("") : "");
}

Status ReplaceContents(File& file, std::string_view text) {
  Result<File> replacement = File::CreateUnique(DirectoryPart(file.path()));
  if (!replacement.ok()) return replacement.error();
  // A profile may hold passwords, so the copy gets its permissions before its contents.
  Status status = CopyPermissions(file.path(), replacement->path());
  // Each step runs only if the one before succeeded. The profile's own contents are not written
  // here, so a failed copy or write leaves the old text whole, and the unfinished replacement is
  // deleted below.
  if (status.ok()) status = replacement->Write(text);
  if (status.ok()) status = file.ReplaceWith(*replacement);
  if (!status.ok()) replacement->Delete().IgnoreError();
  return status;
}

Status EditProfile(const std::string& name, IfMissing if_missing, const Edit& edit) {
  // The file stays open until the replacement is done. If it were closed after reading, another
  // writer could change it in between and that change would be lost.
  Result<File> file = OpenProfile(name, Access::kReadWrite, if_missing);
  // Deleting from a profile that does not exist has nothing to do, so it succeeds without creating
  // one.
  if (file.error() == DosError::kFileNotFound && if_missing == IfMissing::kFail) return kOk;
  if (!file.ok()) return file.error();
  const Result<std::string> before = file->ReadToEnd();
  if (!before.ok()) return before.error();

  ProfileText profile(*before);
  edit(profile);
  const std::string after = profile.Text();
  // An edit that changes nothing, such as deleting an absent key, leaves the file itself
  // untouched.
  return after == *before ? kOk : ReplaceContents(*file, after);
}

}  // namespace

std::string Profile::Get(std::string_view section, std::string_view key,
                         std::string_view fallback) const {
  return ReadProfile(name_).Get(section, key).value_or(std::string(fallback));
}

int Profile::GetInt(std::string_view section, std::string_view key, int fallback) const {
  const std::optional<std::string> value = ReadProfile(name_).Get(section, key);
  if (!value) return fallback;
  // Stays 0 when no number can be read, so the fallback serves only for a missing key. "12abc"
  // gives 12 and "-3" gives -3, but "abc", "+5" and a number too large for an int all give 0.
  int number = 0;
  std::from_chars(value->data(), value->data() + value->size(), number);
  return number;
}

std::vector<std::string> Profile::Keys(std::string_view section) const {
  return ReadProfile(name_).Keys(section);
}

Status Profile::Set(std::string_view section, std::string_view key, std::string_view value) const {
  // Checked before the file is opened, so a refused entry does not create an empty profile.
  if (!ProfileText::CanHold(section, key, value)) return DosError::kInvalidParameter;
  // Capturing by reference works because the edit runs before EditProfile returns, while the
  // arguments still exist.
  return EditProfile(name_, IfMissing::kCreate,
                     [&](ProfileText& text) { text.Set(section, key, value); });
}

Status Profile::DeleteKey(std::string_view section, std::string_view key) const {
  return EditProfile(name_, IfMissing::kFail,
                     [&](ProfileText& text) { text.DeleteKey(section, key); });
}

Status Profile::DeleteSection(std::string_view section) const {
  return EditProfile(name_, IfMissing::kFail,
                     [&](ProfileText& text) { text.DeleteSection(section); });
}

}  // namespace qx::platform
