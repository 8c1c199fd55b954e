/*
 * Translates one worksheet file: it opens and holds the input, tests the files to be replaced,
 * parses the contents, translates the macros and saves the result. FileTranslation carries the
 * state of a single run, whose steps give false to end it early. No worksheet is written before
 * Save, where one FileChange commits the backup or companion together with the new contents.
 */
#include "translator/batch/translate_file.h"

#include <algorithm>
#include <new>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "translator/base/text.h"
#include "translator/batch/file_change.h"
#include "translator/worksheet/listing.h"
#include "translator/worksheet/worksheet_file.h"

namespace qx::translator {
namespace {

using platform::Access;
using platform::File;
using platform::Result;
using platform::Share;

constexpr std::string_view kBackupExtension = ".bk3";
constexpr std::string_view kCompanionExtension = ".fm3";

// Cuts as many characters as the new extension has, without looking for a dot, so the name should
// end in a dot and three letters: "SALES.WK3" becomes "SALES.fm3". The minimum keeps a shorter
// name from losing part of its directory.
std::string WithExtension(std::string_view path, std::string_view extension) {
  path.remove_suffix(std::min(extension.size(), platform::NamePart(path).size()));
  return std::string(path).append(extension);
}

// Keeps references to the translator, the job and the cancel check, which must therefore outlive
// it.
class FileTranslation {
 public:
  FileTranslation(const Translator& translator, const FileJob& job, const CancelCheck& cancelled)
      : translator_(translator),
        reporter_(translator.reporter),
        job_(job),
        cancelled_(cancelled),
        copies_companion_(!job.in_place && platform::FileExists(job.input_companion())) {}

  bool Run() {
    if (!OpenInput() || !CheckWhatWouldBeReplaced()) return false;
    if (translator_.options.dump_models) translator_.engine.XlDumpModels();
    const std::optional<std::string> file = ReadRest(input_, reporter_);
    if (!file) return false;
    std::optional<Worksheet> worksheet = XlReadWorksheet(*file, reporter_, cancelled_);
    if (!worksheet) return false;

    Translate(*worksheet);
    // Translate does not tell whether it was cancelled, so the check here keeps a partly
    // translated worksheet from being saved.
    if (cancelled_() || !Save(XlWriteWorksheet(*file, worksheet->cells))) return false;
    // The file is already saved, so a Cancel during this report no longer changes the result.
    if (reporter_.tracing()) XlReportCells(*worksheet, reporter_, cancelled_);
    return true;
  }

 private:
  bool Fail(Message message, std::string_view path) {
    ShowFileError(reporter_, message, path);
    return false;
  }

  bool OpenInput() {
    Result<File> input = File::Open(job_.input, Access::kRead, Share::kDenyAll);
    if (!input.ok()) {
      return Fail(job_.in_place ? Message::kFileInUse : Message::kCannotOpenInput, job_.input);
    }
    input_ = std::move(*input);
    return true;
  }

  // The input is held by now, so a target that is a link to it is refused as being in use.
  bool CheckWhatWouldBeReplaced() {
    if (job_.in_place) {
      // Only the backup's name is tested, since the input is held with all sharing denied and a
      // second open would fail.
      return MayReplace(job_.backup()) || Fail(Message::kCannotOpenInput, job_.input);
    }
    if (!MayReplace(job_.output)) return Fail(Message::kCannotOpenOutput, job_.output);
    if (copies_companion_ && !MayReplace(job_.output_companion())) {
      return Fail(Message::kCannotOpenOutput, job_.output_companion());
    }
    return true;
  }

  void Translate(Worksheet& worksheet) {
    // Done before logging and translating, so that both work on the resolved ranges.
    for (RangeRecord& range : worksheet.activate_ranges) {
      XlResolveActivateRange(range, worksheet.names, reporter_);
    }
    if (reporter_.tracing()) XlLogWorksheet(worksheet, reporter_);
    translator_.engine.XlTranslateMacros(worksheet, cancelled_);
  }

  bool Save(std::string_view translated) {
    FileChange change(reporter_);
    // The backup must be planned before the write. When input and output are one file, the other
    // order would rename the new contents to the backup's name.
    if (job_.in_place) change.BackUp(job_.input, job_.backup());
    if (copies_companion_ && !CopyCompanion(change)) return false;
    // The last moment at which Cancel counts; the temporary files then go with the FileChange.
    if (!change.Write(job_.output, translated) || cancelled_()) return false;
    input_.Close().IgnoreError();  // An open file cannot be renamed.
    return change.Commit();
  }

  bool CopyCompanion(FileChange& change) {
    Result<File> companion = File::Open(job_.input_companion(), Access::kRead, Share::kDenyWrite);
    if (!companion.ok()) return Fail(Message::kCannotOpenInput, job_.input_companion());
    const std::optional<std::string> contents = ReadRest(*companion, reporter_);
    return contents && change.Write(job_.output_companion(), *contents);
  }

  const Translator& translator_;
  Reporter& reporter_;
  const FileJob& job_;
  const CancelCheck& cancelled_;
  bool copies_companion_;
  File input_;  // Held throughout, so that nobody changes the worksheet meanwhile.
};

}  // namespace

std::string FileJob::backup() const { return WithExtension(input, kBackupExtension); }

std::string FileJob::input_companion() const {
  return platform::AsOnDisk(WithExtension(input, kCompanionExtension));
}

std::string FileJob::output_companion() const {
  // Only the directory comes from the output; the name is the input companion's, as spelled on
  // disk.
  return platform::JoinPath(platform::DirectoryPart(output), platform::NamePart(input_companion()));
}

void LogFileJob(const FileJob& job, Reporter& reporter) {
  reporter.XlLogText(XlMessageText(Message::kInputFile, {XlPathToLmbcs(job.input)}));
  reporter.XlLogText(XlMessageText(Message::kOutputFile, {XlPathToLmbcs(job.output)}));
  reporter.XlLogText(XlMessageText(Message::kBackupFile) +
                     (job.in_place ? XlPathToLmbcs(job.backup()) : XlMessageText(Message::kNone)));
}

bool XlTranslateFile(const Translator& translator, const FileJob& job,
                     const CancelCheck& cancelled) {
  // Unwinding destroys any unfinished FileChange before the handler runs, so its moves are undone
  // by the time the message appears.
  try {
    return FileTranslation(translator, job, cancelled).Run();
  } catch (const std::bad_alloc&) {
    translator.reporter.XlShowError(Message::kOutOfMemory);
    return false;
  }
}

}  // namespace qx::translator
