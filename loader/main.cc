// xlload starts the macro translator, or brings the running one to the top. It shows no window and
// no message, and never waits.

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/module.h"
#include "platform/path.h"
#include "platform/program.h"
#include "platform/window_class.h"
#include "quarrix/translator.h"

namespace qx::loader {
namespace {

using platform::Result;

constexpr std::string_view kLanguageServices = "LANGSVC.DLL";
constexpr std::string_view kTranslator = "XLTOOL.EXE";

Result<std::string> FindLanguageServices() {
  if (const Result<std::string> own_directory = platform::ProgramDirectory(); own_directory.ok()) {
    const std::string path = platform::JoinPath(*own_directory, kLanguageServices);
    if (platform::FileExists(path)) return path;
  }
  return platform::SearchForFile(kLanguageServices);
}

// The translator is the one that lies beside the language services.
bool StartTranslator(const std::vector<std::string>& arguments) {
  const Result<std::string> library = FindLanguageServices();
  if (!library.ok()) return false;
  const Result<platform::Module> preloaded = platform::Module::Load(*library);
  const std::string program = platform::JoinPath(platform::DirectoryPart(*library), kTranslator);
  return platform::StartProgram(program, arguments).ok();
}

int LoaderWinMain(const std::vector<std::string>& arguments) {
  if (platform::WindowExists(TRANSLATOR_WINDOW_CLASS)) {
    platform::RaiseWindow(TRANSLATOR_WINDOW_CLASS).IgnoreError();
    return TRANSLATOR_RAN;
  }
  return StartTranslator(arguments) ? TRANSLATOR_RAN : TRANSLATOR_NOT_STARTED;
}

}  // namespace
}  // namespace qx::loader

int main(int argc, char** argv) {
  return qx::loader::LoaderWinMain(std::vector<std::string>(argv + 1, argv + argc));
}
