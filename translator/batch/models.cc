#include "translator/batch/models.h"

#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/file.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "translator/batch/file_change.h"

namespace qx::translator {
namespace {

using platform::Access;
using platform::File;
using platform::Result;
using platform::Share;

constexpr std::string_view kProductModel = "CVXWR1X.PML";
constexpr std::string_view kTranslateModel = "CVXWR1X.TML";
constexpr std::string_view kCompiledModel = "CVXWR1X.MOD";

std::optional<std::string> FindModel(std::string_view name, std::string_view program_directory) {
  std::string path = platform::JoinPath(program_directory, name);
  if (File::Open(path, Access::kRead, Share::kDenyNone).ok()) return path;

  const char* variable = platform::GetEnvironment("PATH");
  for (const std::string_view directory : platform::SearchListEntries(variable ? variable : "")) {
    path = platform::JoinPath(directory, name);
    if (platform::FileExists(path)) return path;
  }
  return std::nullopt;
}

bool LoadCompiledModel(Engine& engine, Reporter& reporter, const std::string& found) {
  // The system's search begins in the current directory, where a newer one may have been written.
  const std::string path = platform::SearchForFile(kCompiledModel).value_or(found);
  Result<File> file = File::Open(path, Access::kRead, Share::kDenyAll);
  const Result<std::string> bytes = file.ok() ? file->ReadToEnd() : file.error();
  if (bytes.ok() && engine.XlReadModFile(*bytes)) return true;
  ShowFileError(reporter, Message::kCannotOpenProductModel, path);
  return false;
}

// If the file does not open, the message is `failure` and names `shown_path`.
std::optional<std::string> ReadTextModel(Reporter& reporter, const std::string& path,
                                         Message failure, std::string_view shown_path) {
  Result<File> file = File::Open(path, Access::kRead, Share::kDenyNone);
  if (!file.ok()) {
    ShowFileError(reporter, failure, shown_path);
    return std::nullopt;
  }
  return ReadRest(*file, reporter);
}

// An installation need have only the compiled model, so that is the one which most messages name.
bool LoadTextModels(Engine& engine, Reporter& reporter, std::string_view program_directory) {
  const std::optional<std::string> product = FindModel(kProductModel, program_directory);
  const std::optional<std::string> translate = FindModel(kTranslateModel, program_directory);
  if (!product || !translate) {
    reporter.XlShowError(
        product ? Message::kCannotOpenTranslateModel : Message::kCannotOpenProductModel,
        {kCompiledModel});
    return false;
  }
  std::optional<std::string> text =
      ReadTextModel(reporter, *product, Message::kCannotOpenProductModel,
                    platform::JoinPath(platform::DirectoryPart(*product), kCompiledModel));
  if (!text || !engine.XlParseProductModel(*text)) return false;
  text = ReadTextModel(reporter, *translate, Message::kCannotOpenTranslateModel, *translate);
  return text && engine.XlParseTranslateModel(*text);
}

bool SaveCompiledModel(const Engine& engine, Reporter& reporter) {
  const std::string path = platform::FullPath(kCompiledModel).value_or(std::string(kCompiledModel));
  FileChange change(reporter);
  return change.Write(path, engine.XlWriteModFile(), Message::kCannotOpenOutput) && change.Commit();
}

}  // namespace

LoadResult XlLoadModels(Engine& engine, Reporter& reporter, const Options& options,
                        std::string_view program_directory) {
  if (!options.text_models && !options.compile_only) {
    if (const std::optional<std::string> found = FindModel(kCompiledModel, program_directory)) {
      return LoadCompiledModel(engine, reporter, *found) ? LoadResult::kReady : LoadResult::kFailed;
    }
  }
  if (!LoadTextModels(engine, reporter, program_directory)) return LoadResult::kFailed;

  // Whenever the text models were read, the compiled one is brought up to date with them.
  const bool saved = SaveCompiledModel(engine, reporter);
  if (!options.compile_only) return LoadResult::kReady;
  return saved ? LoadResult::kCompiled : LoadResult::kFailed;
}

}  // namespace qx::translator
