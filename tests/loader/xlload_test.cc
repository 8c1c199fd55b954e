// Which translator the loader starts, and with what. A script stands in for the translator.

#include <gtest/gtest.h>

#include <filesystem>

#include "quarrix/translator.h"
#include "tests/common/files.h"
#include "tests/common/process.h"

namespace qx::test {
namespace {

namespace fs = std::filesystem;

TEST(Xlload, StartsTheTranslatorThatLiesBesideTheLanguageServices) {
  const ScratchDirectory own;
  const ScratchDirectory on_path;
  for (const char* name : {"xlload", "libqxplatform.so"}) {
    fs::copy_file(ProgramPath(name), own.native(name));
  }
  // The loader does not wait for the translator, but the shell waits until both have closed its
  // pipe.
  const std::string command =
      R"(out=$(./xlload -d 'two words'); code=$?; printf %s "$out"; exit $code)";
  const auto load = [&] {
    return RunProgram(
        {"/bin/sh", "-c", command},
        {.environment = {{"PATH", on_path.native()}, {"XDG_RUNTIME_DIR", own.native()}},
         .directory = own.native()});
  };
  const auto install_translator = [](const ScratchDirectory& directory, const std::string& mark) {
    directory.Write("xltool", "#!/bin/sh\nprintf '[%s]' " + mark + " \"$@\"\n");
    fs::permissions(directory.native("xltool"), fs::perms::owner_all);
  };

  install_translator(own, "own");
  EXPECT_EQ(load().exit_code, TRANSLATOR_NOT_STARTED);
  fs::copy_file(ProgramPath("langsvc.so"), on_path.native("langsvc.so"));
  EXPECT_EQ(load().exit_code, TRANSLATOR_NOT_STARTED);

  install_translator(on_path, "path");
  const ProgramOutcome outcome = load();
  EXPECT_EQ(outcome.exit_code, TRANSLATOR_RAN);
  EXPECT_EQ(outcome.out, "[path][-d][two words]");

  fs::copy_file(ProgramPath("langsvc.so"), own.native("langsvc.so"));
  EXPECT_EQ(load().out, "[own][-d][two words]");
}

}  // namespace
}  // namespace qx::test
