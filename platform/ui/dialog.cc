#include "platform/ui/dialog.h"

#include <FL/Fl.H>

#include <algorithm>
#include <vector>

#include "platform/ui/widgets.h"

namespace qx::ui {

Dialog::Dialog(int width, int height, const std::string& title) : Fl_Double_Window(width, height) {
  copy_label(title.c_str());
  callback([](Fl_Widget* self) { static_cast<Dialog*>(self)->Dismiss(); });
}

void Dialog::Show() {  // NOLINT(bugprone-virtual-near-miss): see the header
  end();
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Fl::screen_work_area(left, top, width, height);
  position(left + (width - w()) / 2, top + (height - h()) / 2);
  is_drawn_ = false;
  show();
  if (first_focus_ != nullptr) first_focus_->take_focus();
  // FLTK's wait_for_expose never returns if a key that was typed ahead closes the window.
  for (Fl::flush(); shown() != 0 && !is_drawn_; Fl::flush()) Fl::wait();
}

void Dialog::ShowModal() {
  set_modal();
  Show();
}

void Dialog::WaitForEnd() {
  while (shown() != 0) Fl::wait();
}

void Dialog::RunModal() {
  ShowModal();
  WaitForEnd();
}

void Dialog::SetDefaultButton(Fl_Button& button) {
  default_button_ = &button;
  redraw();
}

Fl_Button* Dialog::ButtonForEnter() const {
  auto* focused = dynamic_cast<PushButton*>(Fl::focus());
  return focused != nullptr && focused->window() == this ? focused : default_button_;
}

void Dialog::draw() {
  Fl_Double_Window::draw();
  is_drawn_ = true;
}

int Dialog::handle(int event) {
  // A key comes here when the widget that has the focus has no use for it.
  Fl_Button* button = event == FL_KEYBOARD && IsEnterKey() ? ButtonForEnter() : nullptr;
  if (button == nullptr) return Fl_Double_Window::handle(event);
  if (button->active_r() != 0) button->do_callback();
  return 1;
}

void RaiseWindows() {
  std::vector<Fl_Window*> windows;
  for (Fl_Window* window = Fl::first_window(); window != nullptr;
       window = Fl::next_window(window)) {
    windows.push_back(window);
  }
  std::stable_partition(windows.begin(), windows.end(),
                        [](Fl_Window* window) { return window != Fl::modal(); });
  for (Fl_Window* window : windows) window->show();
}

WaitCursor::WaitCursor(Fl_Window& window) : window_(window) {
  window_.cursor(FL_CURSOR_WAIT);
  Fl::flush();
}

WaitCursor::~WaitCursor() { window_.cursor(FL_CURSOR_DEFAULT); }

}  // namespace qx::ui
