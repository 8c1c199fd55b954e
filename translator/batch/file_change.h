// Changing several files so that either all change or none does.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file.h"
#include "translator/base/messages.h"
#include "translator/base/reporter.h"

namespace qx::translator {

// Shows a message about a file, whose path it has in upper case.
void ShowFileError(Reporter& reporter, Message message, std::string_view path);

// The rest of an open file; a failure to read it is shown as kReadError.
std::optional<std::string> ReadRest(platform::File& file, Reporter& reporter);

// Whether a file of this name, if there is one, is neither read-only nor in use.
bool MayReplace(std::string_view path);

// A plan of renames. Until Commit only temporary files are touched, and none outlasts the plan.
// Whichever call fails has reported why.
class FileChange {
 public:
  explicit FileChange(Reporter& reporter) : reporter_(reporter) {}
  FileChange(const FileChange&) = delete;
  FileChange& operator=(const FileChange&) = delete;
  ~FileChange();

  // Plans to rename a file to `backup`, in place of any that has this name.
  void BackUp(const std::string& path, const std::string& backup);

  // Writes `contents` to the disk beside `path`, and plans to put them there. They get the
  // permissions and the spelling of a file that is there now. A failed write gives `write_error`.
  bool Write(const std::string& path, std::string_view contents,
             Message write_error = Message::kWriteError);

  // Carries out the plan in its order. After a failure it puts back what it had moved.
  bool Commit();

 private:
  struct Step {
    std::string from;
    std::string to;
    Message failure;
    std::string failure_path;
  };

  struct Rename {
    std::string from;
    std::string to;
  };

  bool Take(const Step& step);
  bool Move(const std::string& from, const std::string& to);
  void Undo();

  Reporter& reporter_;
  std::vector<Step> plan_;
  std::vector<Rename> done_;
  std::vector<std::string> temporaries_;  // The new contents.
  std::vector<std::string> displaced_;    // The files that made way, kept until all has gone well.
};

}  // namespace qx::translator
