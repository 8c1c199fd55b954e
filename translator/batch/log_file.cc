/*
 * Writes a batch's log to a passing file and finally puts the previous log behind it under the
 * final name. BeginSection opens the file for the first section, and from then on the reporter's
 * log text arrives through a callback. The final name comes only from XlFinishLog; the destructor
 * merely detaches the callback.
 */
#include "translator/batch/log_file.h"

#include <algorithm>
#include <utility>

#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/profile.h"
#include "translator/base/text.h"
#include "translator/batch/file_change.h"
#include "translator/worksheet/listing.h"

namespace qx::translator {
namespace {

using platform::File;
using platform::LocalTime;
using platform::Profile;

constexpr std::string_view kInternational = "intl";
constexpr size_t kMaxDayHalfLength = 10;
constexpr size_t kMaxDatePictureLength = 50;
constexpr int kNoon = 12;

// What "mm/dd/yy" means, for in a picture only a capital M is the month.
constexpr std::string_view kDefaultDatePicture = "MM/dd/yy";

constexpr size_t kHeaderGap = 10;
constexpr size_t kBatchRuleLength = 44;

std::string TimeText(const LocalTime& time, const Profile& settings) {
  const bool has_24_hours = settings.GetInt(kInternational, "iTime", 1) != 0;
  const bool has_leading_zero = settings.GetInt(kInternational, "iTLZero", 0) != 0;
  const std::string separator = settings.Get(kInternational, "sTime", ":");
  const std::string day_half = settings.Get(kInternational, time.hour < kNoon ? "s1159" : "s2359");
  // Maps 0 to 23 onto 12-hour time: hour 0 gives 11 % 12 + 1 = 12, and hour 13 gives 24 % 12 + 1 =
  // 1.
  const int hour = has_24_hours ? time.hour : (time.hour + kNoon - 1) % kNoon + 1;
  // The text for the half of the day is appended in 24-hour form too, if the settings have one.
  return Format(has_leading_zero ? "%02d%s%02d%s" : "%d%s%02d%s",
                {hour, separator.substr(0, 1), time.minute, day_half.substr(0, kMaxDayHalfLength)});
}

std::string DateText(const LocalTime& time, std::string_view picture) {
  // The first match wins, so a longer code must stand before its own prefix; with "d" ahead of
  // "dd", a two-digit day would come out as two days.
  const std::pair<std::string_view, std::string> codes[] = {
      {"dd", Format("%02d", {time.day})},    {"d", Format("%2d", {time.day})},
      {"MM", Format("%02d", {time.month})},  {"M", Format("%2d", {time.month})},
      {"yyyy", Format("%04d", {time.year})}, {"yy", Format("%02d", {time.year % 100})}};
  std::string text;
  while (!picture.empty()) {
    const auto* code =
        std::ranges::find_if(codes, [&](const auto& c) { return picture.starts_with(c.first); });
    const bool is_code = code != std::end(codes);
    // What matches no code is copied one character at a time, so "MM/dd" for month 3 and day 5
    // gives "03/05".
    text += is_code ? std::string_view(code->second) : picture.substr(0, 1);
    picture.remove_prefix(is_code ? code->first.size() : 1);
  }
  return text;
}

}  // namespace

std::string XlFormatLogTime(const LocalTime& time) {
  const Profile settings("WIN.INI");
  const std::string picture = settings.Get(kInternational, "sShortDate", kDefaultDatePicture);
  return Format("%s    %s", {TimeText(time, settings),
                             DateText(time, picture.substr(0, kMaxDatePictureLength))});
}

LogFile::LogFile(Reporter& reporter, std::string_view directory)
    : reporter_(reporter),
      path_(platform::JoinPath(directory, "XLLOAD.L$$")),
      final_path_(platform::JoinPath(directory, "XLLOAD.LOG")) {}

// The callback holds this object's address, so it must go before the object does.
LogFile::~LogFile() { reporter_.SetLogStream(nullptr); }

bool LogFile::BeginSection() {
  // After a failed Open the file is still closed, so the next section tries again.
  if (!file_.is_open() && !Open()) return false;
  reporter_.XlLogText(separator_);
  return true;
}

bool LogFile::Open() {
  platform::Result<File> file =
      File::Create(path_, platform::IfExists::kTruncate, platform::Share::kDenyWrite);
  if (!file.ok()) {
    ShowFileError(reporter_, Message::kCannotOpenLog, path_);
    return false;
  }
  file_ = std::move(*file);
  reporter_.SetLogStream([this](std::string_view bytes) { file_.Write(bytes).IgnoreError(); });

  const std::string header = XlMessageText(Message::kTitle) + std::string(kHeaderGap, ' ') +
                             XlFormatLogTime(platform::CurrentLocalTime());
  reporter_.XlLogText(XlAnsiToLmbcs(header));
  separator_.assign(std::min(header.size(), 2 * kLogRuleLength), '-');
  return true;
}

void LogFile::XlFinishLog() {
  if (!file_.is_open()) return;
  // Detached first, so that the error message below cannot be written to a closed file.
  reporter_.SetLogStream(nullptr);
  const bool appended = !platform::FileExists(final_path_) || AppendEarlierLog();
  // The file is closed even if appending failed, but it replaces the old log only when both went
  // well.
  const bool closed = file_.Close().ok();
  if (!appended || !closed || !platform::ReplaceFile(path_, final_path_).ok()) {
    ShowFileError(reporter_, Message::kCannotOpenLog, final_path_);
  }
}

bool LogFile::AppendEarlierLog() {
  const platform::Result<std::string> earlier = platform::ReadWholeFile(final_path_);
  return earlier.ok() && file_.Write(std::string(kBatchRuleLength, '=') + "\r\n\r\n\r\n").ok() &&
         file_.Write(*earlier).ok();
}

}  // namespace qx::translator
