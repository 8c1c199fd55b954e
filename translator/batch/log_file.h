// The translation log. A batch writes XLLOAD.L$$, which at its end goes on top of XLLOAD.LOG.

#pragma once

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/file.h"
#include "translator/base/reporter.h"

namespace qx::translator {

// The time and date of the log's header, in ANSI, as the section [intl] of WIN.INI wants them.
std::string XlFormatLogTime(const platform::LocalTime& time);

// The log of one batch. While it is open it is the reporter's stream.
class LogFile {
 public:
  LogFile(Reporter& reporter, std::string_view directory);
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  ~LogFile();

  // Begins the section of one worksheet, and for the first the log itself. Gives false after
  // reporting that it cannot be opened.
  bool BeginSection();

  // Closes the log and gives it its final name, with the earlier log after it. A failure is
  // reported, and leaves both logs.
  void XlFinishLog();

  const std::string& final_path() const { return final_path_; }

 private:
  bool Open();
  bool AppendEarlierLog();

  Reporter& reporter_;
  std::string path_;
  std::string final_path_;
  platform::File file_;
  std::string separator_;
};

}  // namespace qx::translator
