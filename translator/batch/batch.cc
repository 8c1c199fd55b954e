/*
 * Runs a whole batch from the selection to the closing boxes. The selection is cut to the limit
 * and turned into jobs, then a trial file and the questions decide whether to start. Only after
 * that are the log and the progress display brought in, so a refusal touches neither. BatchRun
 * then takes the jobs in order, and its Outcome feeds the boxes shown once the log is finished.
 */
#include "translator/batch/batch.h"

#include <algorithm>
#include <set>
#include <span>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "translator/base/text.h"
#include "translator/batch/file_change.h"
#include "translator/batch/log_file.h"

namespace qx::translator {
namespace {

using platform::DosError;
using platform::FileExists;

// Buttons count from 0, so in a Yes/No box this is No, and a hasty Enter declines.
constexpr int kSecondButton = 1;

// The two are independent: a file can count as translated and still have left problems in the log.
struct Outcome {
  int translated = 0;
  bool has_problems = false;
};

void Tell(Reporter& reporter, BoxIcon icon, Message caption, const std::string& text) {
  reporter.XlMessageBox({.text = XlLmbcsToAnsi(text), .caption = caption, .icon = icon});
}

bool Confirm(Reporter& reporter, Message question) {
  return reporter.XlMessageBox({.text = XlLmbcsToAnsi(XlMessageText(question)),
                                .caption = Message::kWarningCaption,
                                .buttons = ButtonSet::kYesNo,
                                .icon = BoxIcon::kWarning,
                                .default_button = kSecondButton}) == Button::kYes;
}

// With 1025 names the user is told of 1025 and 1024, and the last name is dropped. The batch goes
// on with the rest.
void LimitSelection(std::vector<std::string>& names, Reporter& reporter) {
  if (names.size() <= kMaxBatchFiles) return;
  Tell(reporter, BoxIcon::kWarning, Message::kWarningCaption,
       XlMessageText(Message::kTooManyFiles, {names.size(), kMaxBatchFiles}));
  names.resize(kMaxBatchFiles);
}

std::vector<FileJob> JobsFor(const Selection& selection) {
  // Decided once for the whole selection, so all jobs agree. ConfirmReplacing relies on this when
  // it looks at the first job only.
  const bool in_place =
      platform::IsSameFile(selection.source_directory, selection.target_directory);
  std::vector<FileJob> jobs;
  for (const std::string& name : selection.names) {
    jobs.push_back({.input = platform::JoinPath(selection.source_directory, name),
                    .output = platform::JoinPath(selection.target_directory, name),
                    .in_place = in_place});
  }
  return jobs;
}

// Finds out by creating a uniquely named file in the output's directory and deleting it again,
// which spares the user the questions when nothing could be written. Existing files are not
// touched.
bool CanWriteBeside(std::string_view path, Reporter& reporter) {
  platform::Result<platform::File> trial =
      platform::File::CreateUnique(platform::DirectoryPart(path));
  if (trial.ok()) {
    // The creation has already given the answer, so a failed deletion does not change it.
    trial->Delete().IgnoreError();
  } else if (trial.error() == DosError::kAccessDenied ||
             trial.error() == DosError::kWriteProtected) {
    reporter.XlShowError(Message::kTargetWriteProtected);
  } else {
    ShowFileError(reporter, Message::kCannotOpenOutput, path);
  }
  return trial.ok();
}

bool ReplacesBackup(const FileJob& job) { return FileExists(job.backup()); }

bool ReplacesTarget(const FileJob& job) {
  // An existing companion at the target matters only if the input has one too, as otherwise there
  // is none to replace it.
  return FileExists(job.output) ||
         (FileExists(job.input_companion()) && FileExists(job.output_companion()));
}

// Takes at least one job. In place, the user is always asked, and asked again if any backup
// exists. For another directory there is a question only if some target exists.
bool ConfirmReplacing(std::span<const FileJob> jobs, Reporter& reporter) {
  if (!jobs.front().in_place) {
    return std::ranges::none_of(jobs, ReplacesTarget) ||
           Confirm(reporter, Message::kAskReplaceTargets);
  }
  return Confirm(reporter, Message::kAskTranslateInPlace) &&
         (std::ranges::none_of(jobs, ReplacesBackup) ||
          Confirm(reporter, Message::kAskReplaceBackups));
}

class BatchRun {
 public:
  BatchRun(const Translator& translator, LogFile& log, BatchProgress& progress)
      : translator_(translator), reporter_(translator.reporter), log_(log), progress_(progress) {}

  Outcome Run(std::span<const FileJob> jobs) {
    Outcome outcome;
    // A cancel is noticed before each file, and the files after it are neither begun nor counted.
    for (size_t index = 0; index < jobs.size() && !progress_.XlPumpMessages(); ++index) {
      progress_.BeginFile(index);
      // The count belongs to one file, so it is cleared before Translate and read right after it.
      reporter_.ResetProblemCount();
      if (Translate(jobs[index])) ++outcome.translated;
      if (reporter_.problem_count() > 0) outcome.has_problems = true;
      progress_.EndFile(index);
    }
    return outcome;
  }

 private:
  bool Translate(const FileJob& job) {
    // Without a section in the log the file is not translated at all.
    if (!log_.BeginSection()) return false;
    LogFileJob(job, reporter_);
    // Two names that differ only in case would share one target or one backup.
    if (!outputs_.insert(platform::UpperCasePath(job.output)).second) {
      ShowFileError(reporter_, Message::kCannotOpenOutput, job.output);
      return false;
    }
    return XlTranslateFile(translator_, job, [this] { return progress_.XlPumpMessages(); });
  }

  const Translator& translator_;
  Reporter& reporter_;
  LogFile& log_;
  BatchProgress& progress_;
  std::set<std::string> outputs_;
};

void TellOutcome(const Outcome& outcome, const LogFile& log, Reporter& reporter) {
  if (outcome.has_problems) {
    // The path becomes LMBCS because it goes into a message text, which Tell converts as a whole.
    const std::string path = XlPathToLmbcs(platform::UpperCasePath(log.final_path()));
    Tell(reporter, BoxIcon::kWarning, Message::kTitle,
         XlMessageText(Message::kNotFullyTranslated, {path}));
  }
  Tell(reporter, BoxIcon::kInformation, Message::kTitle,
       XlMessageText(Message::kFilesTranslated, {outcome.translated}));
}

}  // namespace

bool XlTranslateSelection(const Translator& translator, Selection selection,
                          BatchProgress& progress) {
  Reporter& reporter = translator.reporter;
  LimitSelection(selection.names, reporter);
  const std::vector<FileJob> jobs = JobsFor(selection);
  // The order matters: the test for an empty list guards both uses of the first job, and no
  // question is asked if the directory cannot be written.
  if (jobs.empty() || !CanWriteBeside(jobs.front().output, reporter) ||
      !ConfirmReplacing(jobs, reporter)) {
    return false;
  }

  LogFile log(reporter, selection.target_directory);
  progress.BeginBatch();
  const Outcome outcome = BatchRun(translator, log, progress).Run(jobs);
  // Comes before TellOutcome, which points the user to the log by its final path.
  log.XlFinishLog();
  progress.EndBatch();
  TellOutcome(outcome, log, reporter);
  // True means that the batch ran, even if it was cancelled or no file was translated.
  return true;
}

}  // namespace qx::translator
