/*
 * Runs a private Xvfb server and works the windows on it by calling xdotool as a separate program.
 * Display starts the server, waits for its number and puts that in DISPLAY, which programs started
 * later inherit and which Window::Pixels uses to connect. NextWindow turns a title into a Window,
 * whose methods pass its id to xdotool. WaitUntil underlies the waits here, and failures surface
 * as exceptions.
 */
#include "tests/platform/ui/display.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "build_paths.h"
#include "platform/ascii.h"
#include "platform/clock.h"

// Last, for its macros.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace qx::test {
namespace {

constexpr std::chrono::seconds kPatience{60};
constexpr std::chrono::milliseconds kPollingPause{20};
constexpr char kSanitizerOptions[] = "exitcode=99";
// The inner quotes keep a source path with a blank or a colon in one piece, since those characters
// separate sanitizer options.
constexpr char kLeakOptions[] = "exitcode=99:print_suppressions=0:suppressions='" QX_SOURCE_DIR
                                "/tests/platform/ui/leaks.supp'";

std::vector<std::string> Words(const std::string& text) {
  std::istringstream stream(text);
  return {std::istream_iterator<std::string>(stream), {}};
}

void Xdotool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "xdotool");
  const ProgramOutcome outcome = RunProgram(arguments);
  if (outcome.exit_code != 0) throw std::runtime_error("xdotool failed: " + outcome.err);
}

// A search fails when a window closes under it, and is then tried again.
std::vector<std::string> VisibleWindows(const std::string& title_pattern) {
  ProgramOutcome outcome;
  // Goes by the error output and not by the exit code, so that finding no window is a valid, empty
  // answer.
  WaitUntil("the list of windows", [&] {
    outcome = RunProgram({"xdotool", "search", "--onlyvisible", "--name", title_pattern});
    return outcome.err.empty();
  });
  return Words(outcome.out);
}

// xdotool takes a regular expression that may match anywhere in a title. Escaping and anchoring
// make it literal and whole: "A.B" becomes "^A\.B$".
std::string ExactPattern(const std::string& title) {
  constexpr std::string_view kSpecial = R"(\.[]()*+?{}|^$)";
  std::string pattern = "^";
  for (const char c : title) {
    if (kSpecial.find(c) != std::string_view::npos) pattern += '\\';
    pattern += c;
  }
  return pattern + '$';
}

}  // namespace

void WaitUntil(std::string_view what, const std::function<bool()>& condition) {
  const platform::Deadline deadline(kPatience);
  // The condition is tested before the first pause, so one that already holds costs no delay.
  while (!condition()) {
    if (!deadline.Pause(kPollingPause)) {
      throw std::runtime_error("Waited in vain for " + std::string(what));
    }
  }
}

void Window::Press(const std::string& keys) const {
  // Focus and keys go in one xdotool run: "space alt+t" becomes windowfocus --sync, the id, key,
  // space, alt+t.
  std::vector<std::string> arguments = {"windowfocus", "--sync", id_, "key"};
  std::ranges::copy(Words(keys), std::back_inserter(arguments));
  Xdotool(arguments);
}

void Window::Type(const std::string& text) const {
  // The -- ends the options, so a text that begins with a hyphen is typed and not parsed.
  Xdotool({"windowfocus", "--sync", id_, "type", "--", text});
}

void Window::Click(int x, int y, int clicks) const {
  // The coordinates count from the window's own corner. The last argument is the left button, and
  // repeated clicks are 10 ms apart.
  Xdotool({"windowfocus", "--sync", id_, "mousemove", "--window", id_, std::to_string(x),
           std::to_string(y), "click", "--repeat", std::to_string(clicks), "--delay", "10", "1"});
}

std::vector<uint32_t> Window::Pixels(int x, int y, int width, int height) const {
  const std::unique_ptr<::Display, int (*)(::Display*)> server(XOpenDisplay(nullptr),
                                                               XCloseDisplay);
  if (!server) throw std::runtime_error("Cannot open the display");
  // The rectangle must lie within a window that is on the screen; otherwise the server answers
  // with an error instead of an image.
  XImage* image = XGetImage(server.get(), std::stoul(id_), x, y, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) throw std::runtime_error("Cannot read the window " + id_);
  std::vector<uint32_t> pixels;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      // Keeps the 24 colour bits and drops whatever the server has in the bits above them.
      pixels.push_back(XGetPixel(image, column, row) & 0xFFFFFF);
    }
  }
  XDestroyImage(image);
  return pixels;
}

void Window::Minimize() const { Xdotool({"windowunmap", "--sync", id_}); }

void Window::Move(int x, int y) const {
  Xdotool({"windowmove", "--sync", id_, std::to_string(x), std::to_string(y)});
}

// The pattern "." matches any title of at least one character, so a window without a title counts
// as not visible.
bool Window::IsVisible() const { return std::ranges::count(VisibleWindows("."), id_) > 0; }

void Window::WaitUntilGone() const {
  WaitUntil("a window to close", [this] { return !IsVisible(); });
}

Display::Display()
    : runtime_directory_("XDG_RUNTIME_DIR", scratch_.native()),
      address_options_("ASAN_OPTIONS", kSanitizerOptions),
      leak_options_("LSAN_OPTIONS", kLeakOptions),
      behavior_options_("UBSAN_OPTIONS", kSanitizerOptions) {
  // The server picks a free display, and prints its number when it is ready.
  scratch_.Write("number", "");
  // With exec the server replaces the shell, so the child's pid is that of Xvfb itself and the
  // destructor's signal reaches it.
  server_ = Start({"sh", "-c",
                   "exec Xvfb -displayfd 1 -screen 0 1024x768x24 -nolisten tcp -noreset "
                   ">number 2>errors"},
                  scratch_.native());
  // The newline shows that the number is complete; without it, the 1 of 12 could be taken for the
  // whole.
  WaitUntil("Xvfb", [this] { return scratch_.Read("number").ends_with('\n'); });
  display_.emplace("DISPLAY", ":" + std::string(Trim(scratch_.Read("number"))));
}

Display::~Display() {
  // Unlike Kill, this lets the server remove its socket.
  kill(server_->pid(), SIGTERM);
  // Waits for the server to end before the members are destroyed, among them the scratch directory
  // it runs in. Its exit code does not matter.
  static_cast<void>(server_->Wait());
}

std::unique_ptr<ChildProcess> Display::Start(const std::vector<std::string>& command,
                                             const std::filesystem::path& directory) const {
  return std::make_unique<ChildProcess>([&](const Rendezvous&) {
    // This runs in the child, so the test's own current directory stays as it is.
    if (!directory.empty()) std::filesystem::current_path(directory);
    std::vector<char*> arguments;
    for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    execvp(arguments.front(), arguments.data());
    // Reached only when execvp fails, since on success it does not return.
    throw std::runtime_error("Cannot start " + command.front());
  });
}

Window Display::NextWindow(const std::string& title) {
  std::string found;
  WaitUntil("the window \"" + title + '"', [&] {
    for (const std::string& id : VisibleWindows(ExactPattern(title))) {
      // An id that was handed out before is skipped. When a second window with the same title
      // opens, the search lists both and the new one is returned.
      if (!known_windows_.insert(id).second) continue;
      found = id;
      return true;
    }
    return false;
  });
  return Window(found);
}

int Display::CountWindows(const std::string& title) const {
  return static_cast<int>(VisibleWindows(ExactPattern(title)).size());
}

}  // namespace qx::test
