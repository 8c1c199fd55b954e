#include "platform/ui/desktop.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/x.H>

namespace qx::ui {
namespace {

constexpr uchar kDialogGrey = 192;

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
