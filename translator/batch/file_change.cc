/*
 * Changes files through a plan of renames. Write puts new contents into a temporary file beside
 * its target, BackUp adds a plain rename, and Commit carries out the steps in the order they were
 * added. Every rename that succeeds goes into done_, which Undo walks backwards after a failed
 * step. Files in the way are moved aside and deleted only after the last step has succeeded.
 */
#include "translator/batch/file_change.h"

#include <optional>
#include <utility>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "translator/base/text.h"

namespace qx::translator {
namespace {

using platform::DosError;
using platform::File;
using platform::Result;

// Creates a file and deletes it at once, keeping only its name, because the rename that follows
// needs a name that is free.
std::optional<std::string> UnusedNameBeside(std::string_view path) {
  Result<File> file = File::CreateUnique(platform::DirectoryPart(path));
  if (!file.ok()) return std::nullopt;
  std::string name = file->path();
  if (!file->Delete().ok()) return std::nullopt;
  return name;
}

void Remove(const std::string& path) {
  // Only a denied access is worth a second try; any other outcome, success included, ends here.
  if (platform::DeleteFile(path).error() != DosError::kAccessDenied) return;
  // It has taken over the permissions of a read-only worksheet.
  platform::SetReadOnly(path, false).IgnoreError();
  platform::DeleteFile(path).IgnoreError();
}

}  // namespace

void ShowFileError(Reporter& reporter, Message message, std::string_view path) {
  reporter.XlShowError(message, {XlPathToLmbcs(platform::UpperCasePath(path))});
}

std::optional<std::string> ReadRest(File& file, Reporter& reporter) {
  Result<std::string> contents = file.ReadToEnd();
  if (contents.ok()) return *std::move(contents);
  reporter.XlShowError(Message::kReadError);
  return std::nullopt;
}

bool MayReplace(std::string_view path) {
  const Result<File> file = File::Open(path, platform::Access::kWrite, platform::Share::kDenyAll);
  return file.ok() || file.error() == DosError::kFileNotFound;
}

FileChange::~FileChange() {
  Undo();
  for (const std::string& path : temporaries_) Remove(path);
}

void FileChange::BackUp(const std::string& path, const std::string& backup) {
  plan_.push_back({.from = platform::AsOnDisk(path),
                   .to = platform::AsOnDisk(backup),
                   .failure = Message::kCannotOpenInput,
                   .failure_path = path});
}

bool FileChange::Write(const std::string& path, std::string_view contents, Message write_error) {
  Result<File> file = File::CreateUnique(platform::DirectoryPart(path));
  if (!file.ok()) {
    ShowFileError(reporter_, Message::kCannotOpenOutput, path);
    return false;
  }
  // Listed before the write can fail, so that the destructor removes the file in that case too.
  const std::string temporary = temporaries_.emplace_back(file->path());

  // The permissions come first, so that a private worksheet is never open to others.
  const bool written =
      (!platform::FileExists(path) || platform::CopyPermissions(path, temporary).ok()) &&
      file->Write(contents).ok() && file->Sync().ok() && file->Close().ok();
  if (!written) {
    ShowFileError(reporter_, write_error, path);
    return false;
  }
  plan_.push_back({.from = temporary,
                   .to = platform::AsOnDisk(path),
                   .failure = Message::kCannotOpenOutput,
                   .failure_path = path});
  return true;
}

bool FileChange::Commit() {
  for (const Step& step : plan_) {
    if (Take(step)) continue;
    Undo();
    ShowFileError(reporter_, step.failure, step.failure_path);
    return false;
  }
  // Makes the moves final: the destructor's Undo finds nothing to reverse, and the temporary
  // names, now renamed away, are not deleted.
  done_.clear();
  temporaries_.clear();
  for (const std::string& path : displaced_) Remove(path);
  return true;
}

// With a plan of A.WK3 to A.BK3 and then a temporary file to A.WK3, the first step moves an old
// A.BK3 aside, and the second finds A.WK3 already free.
bool FileChange::Take(const Step& step) {
  // A file whose name differs only in case is another file, and stays where it is.
  if (platform::FileExists(step.to) && platform::AsOnDisk(step.to) == step.to) {
    const std::optional<std::string> aside = UnusedNameBeside(step.to);
    if (!aside || !MayReplace(step.to) || !Move(step.to, *aside)) return false;
    displaced_.push_back(*aside);
  }
  return Move(step.from, step.to);
}

bool FileChange::Move(const std::string& from, const std::string& to) {
  if (!platform::RenameFileExactly(from, to).ok()) return false;
  done_.push_back({from, to});
  return true;
}

// No rename replaces a file, so one that cannot be put back survives under its passing name.
void FileChange::Undo() {
  // Newest first, since a new file must give up its name before the file that made way can return
  // to it.
  for (; !done_.empty(); done_.pop_back()) {
    platform::RenameFileExactly(done_.back().to, done_.back().from).IgnoreError();
  }
}

}  // namespace qx::translator
