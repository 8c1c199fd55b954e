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

enum class TextLoad : int8_t { kParsed, kUnreadable, kUnparsed };

// If the file does not open, the message is `failure` and names `shown_path`.
TextLoad ParseTextModel(Reporter& reporter, const std::string& path, Message failure,
                        std::string_view shown_path, auto parse) {
  Result<File> file = File::Open(path, Access::kRead, Share::kDenyNone);
  if (!file.ok()) {
    ShowFileError(reporter, failure, shown_path);
    return TextLoad::kUnreadable;
  }
  const std::optional<std::string> text = ReadRest(*file, reporter);
  return text && parse(*text) ? TextLoad::kParsed : TextLoad::kUnparsed;
}

// An installation need have only the compiled model, so that is the one which most messages name.
// A statement that does not parse stops the reading, but what came before it is kept for the
// dialog; only a model that cannot be found or opened ends the program.
TextLoad LoadTextModels(Engine& engine, Reporter& reporter, std::string_view program_directory) {
  const std::optional<std::string> product = FindModel(kProductModel, program_directory);
  const std::optional<std::string> translate = FindModel(kTranslateModel, program_directory);
  if (!product || !translate) {
    reporter.XlShowError(
        product ? Message::kCannotOpenTranslateModel : Message::kCannotOpenProductModel,
        {kCompiledModel});
    return TextLoad::kUnreadable;
  }
  const TextLoad loaded =
      ParseTextModel(reporter, *product, Message::kCannotOpenProductModel,
                     platform::JoinPath(platform::DirectoryPart(*product), kCompiledModel),
                     [&](std::string_view text) { return engine.XlParseProductModel(text); });
  if (loaded != TextLoad::kParsed) return loaded;
  return ParseTextModel(reporter, *translate, Message::kCannotOpenTranslateModel, *translate,
                        [&](std::string_view text) { return engine.XlParseTranslateModel(text); });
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
  switch (LoadTextModels(engine, reporter, program_directory)) {
    case TextLoad::kUnreadable:
      return LoadResult::kFailed;
    case TextLoad::kUnparsed:
      return LoadResult::kReady;  // Nothing is compiled from a model that stopped short.
    case TextLoad::kParsed:
      break;
  }

  // Whenever the text models were read, the compiled one is brought up to date with them.
  const bool saved = SaveCompiledModel(engine, reporter);
  if (!options.compile_only) return LoadResult::kReady;
  return saved ? LoadResult::kCompiled : LoadResult::kFailed;
}

}  // namespace qx::translator
