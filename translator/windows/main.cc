// xltool, the macro translator.

#include <FL/Fl.H>

#include <iostream>
#include <new>
#include <optional>
#include <string>

#include "platform/path.h"
#include "platform/ui/desktop.h"
#include "platform/window_class.h"
#include "quarrix/translator.h"
#include "translator/base/text.h"
#include "translator/batch/models.h"
#include "translator/windows/artwork.h"
#include "translator/windows/message_boxes.h"
#include "translator/windows/selection_dialog.h"
#include "translator/windows/splash.h"

namespace qx::translator {
namespace {

using platform::WindowClass;

// The window class of the spreadsheet itself.
constexpr std::string_view kSpreadsheetWindowClass = "CVXWParent";

// The program with its language services and models, but without its windows.
class Application {
 public:
  // The members are built in the order of their declarations: reporter_ first, since the others
  // are given it, and translator_ last, since it also takes engine_. Tracing is set only once all
  // of them exist.
  Application(MessageBoxes& boxes, const Options& options)
      : reporter_(boxes), translator_{engine_, reporter_, options} {
    reporter_.set_tracing(options.trace);
  }

  // A failed language session stops the load before XlLoadModels is called. If the program's
  // directory cannot be found, an empty path is passed on instead.
  LoadResult Load() {
    if (!language_.ok()) {
      reporter_.XlShowError(Message::kLanguageInitFailed);
      return LoadResult::kFailed;
    }
    return XlLoadModels(engine_, reporter_, translator_.options,
                        platform::ProgramDirectory().value_or({}));
  }

  const Translator& translator() const { return translator_; }

 private:
  Reporter reporter_;
  LanguageSession language_{reporter_};
  Engine engine_{reporter_};
  Translator translator_;
};

// FLTK calls this when the descriptor can be read, and window_class is the pointer that was given
// to Fl::add_fd. Every message gets the same default answer, and a failed dispatch is ignored.
void AnswerOtherInstance(int /*descriptor*/, void* window_class) {
  const auto raise = [](const platform::Message& message) {
    if (message.number == platform::kRaiseWindowMessage) ui::RaiseWindows();
    return platform::Answer();
  };
  static_cast<WindowClass*>(window_class)->DispatchMessage(raise).IgnoreError();
}

void RunSelectionDialog(const Translator& translator) {
  SelectionDialog dialog(translator);
  dialog.Show();
  // The check comes after Show, so the error appears with the dialog already up, and the user can
  // go on working after it.
  if (platform::WindowExists(kSpreadsheetWindowClass)) {
    translator.reporter.XlShowError(Message::kSpreadsheetRunning);
  }
  dialog.WaitForEnd();
}

void XlRunApplication(const Options& options, WindowClass& window_class) {
  Fl::add_fd(window_class.descriptor(), FL_READ, AnswerOtherInstance, &window_class);
  ui::SetProgramIcon(PaintIcon);
  // Optional so that it can be taken down before the dialog opens; after a failed load it goes on
  // return.
  std::optional<Splash> splash;
  splash.emplace().Show();

  WindowBoxes boxes;
  Application application(boxes, options);
  try {
    if (application.Load() != LoadResult::kReady) return;
    splash.reset();
    RunSelectionDialog(application.translator());
  } catch (const std::bad_alloc&) {
    // The try block begins after application is built, so its reporter still exists here.
    application.translator().reporter.XlShowError(Message::kOutOfMemory);
  }
}

int WinMain(const std::string& command_line) {
  platform::Result<WindowClass> window_class = WindowClass::Register(TRANSLATOR_WINDOW_CLASS);
  // Another instance holds the class. It is asked to raise its windows, and this one ends without
  // parsing its options.
  if (window_class.error() == platform::DosError::kSharingViolation) {
    return platform::RaiseWindow(TRANSLATOR_WINDOW_CLASS).ok() ? TRANSLATOR_RAN
                                                               : TRANSLATOR_NOT_STARTED;
  }
  if (!window_class.ok()) return TRANSLATOR_RAN;

  const Options options = ParseCommandLine(command_line);
  if (options.compile_only) {
    ConsoleBoxes console;
    Application(console, options).Load();
  } else if (ui::OpenDesktop("xltool")) {
    XlRunApplication(options, *window_class);
  } else {
    std::cerr << "xltool: Cannot open the display\n";
    return TRANSLATOR_NO_DISPLAY;
  }
  return TRANSLATOR_RAN;
}

}  // namespace
}  // namespace qx::translator

int main(int argc, char** argv) {
  std::string command_line;
  // The arguments are joined with single blanks, since ParseCommandLine takes one string.
  for (int i = 1; i < argc; ++i) command_line.append(i > 1 ? " " : "").append(argv[i]);
  return qx::translator::WinMain(command_line);
}
