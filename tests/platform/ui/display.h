// A private X display (Xvfb) on which a test works real windows with xdotool.
//
//   Display display;
//   const auto program = display.Start({ProgramPath("xltool")});
//   const Window main = display.NextWindow("Calvix Release 4 Macro Translator");
//   main.Press("space alt+t");
//
// There is no window manager. Every wait has a generous deadline; missing it throws, which fails
// the test.

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/common/files.h"
#include "tests/common/process.h"
#include "tests/common/settings.h"

namespace qx::test {

// Polls until `condition` holds. `what` names it in the failure.
void WaitUntil(std::string_view what, const std::function<bool()>& condition);

class Window {
 public:
  explicit Window(std::string id) : id_(std::move(id)) {}

  // These give the window the focus first. `keys` are xdotool's names, separated by blanks.
  void Press(const std::string& keys) const;
  void Type(const std::string& text) const;
  void Click(int x, int y, int clicks = 1) const;

  // Takes it off the screen, as minimising does.
  void Minimize() const;
  // Puts its top left corner there on the screen.
  void Move(int x, int y) const;

  // The colours of a rectangle of the window, as 0xRRGGBB, row by row. What another window covers
  // is undefined.
  std::vector<uint32_t> Pixels(int x, int y, int width, int height) const;

  bool IsVisible() const;
  void WaitUntilGone() const;

 private:
  std::string id_;
};

// While it exists, it is the DISPLAY of all that the test starts, and window classes are private to
// the test.
class Display {
 public:
  Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  ~Display();  // Also ends every program that still has a window.

  // Starts a program without waiting for it. A sanitizer's report makes it exit with 99.
  std::unique_ptr<ChildProcess> Start(const std::vector<std::string>& command,
                                      const std::filesystem::path& directory = {}) const;

  // Waits for a visible window with this title that has not been given before.
  Window NextWindow(const std::string& title);

  int CountWindows(const std::string& title) const;

 private:
  ScratchDirectory scratch_;
  ScopedVariable runtime_directory_;
  ScopedVariable address_options_;
  ScopedVariable leak_options_;
  ScopedVariable behavior_options_;
  std::unique_ptr<ChildProcess> server_;
  std::optional<ScopedVariable> display_;
  std::set<std::string> known_windows_;
};

}  // namespace qx::test
