#include "platform/ui/desktop.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

#include <cmath>

namespace qx::ui {
namespace {

constexpr uchar kDialogGrey = 192;

// What a display that does not tell its size is taken to have.
constexpr float kUsualPixelsPerInch = 96;

// Without a display FLTK itself would end the program, so a trial connection comes first. That is
// closed last, since a server resets when its only client leaves and turns others away meanwhile.
bool ConnectToDisplay() {
  Display* trial = XOpenDisplay(nullptr);
  if (trial == nullptr) return false;
  fl_open_display();
  XCloseDisplay(trial);
  return true;
}

}  // namespace

int InchFractionHigh(int numerator, int denominator) {
  float horizontal = 0;
  float vertical = 0;
  Fl::screen_dpi(horizontal, vertical);
  if (!(vertical > 0)) vertical = kUsualPixelsPerInch;
  return static_cast<int>(std::lround(numerator * vertical / denominator));
}

bool OpenDesktop(const char* program) {
  if (!ConnectToDisplay()) return false;
  Fl::visual(FL_DOUBLE | FL_RGB);
  Fl_Window::default_xclass(program);
  Fl::background(kDialogGrey, kDialogGrey, kDialogGrey);
  Fl::background2(255, 255, 255);
  Fl::foreground(0, 0, 0);
  Fl::scheme("gtk+");
  Fl::get_system_colors();  // It runs once only, and would else undo the next line later.
  Fl::set_color(FL_SELECTION_COLOR, kAccentColor);
  FL_NORMAL_SIZE = kTextSize;
  return true;
}

}  // namespace qx::ui
