// The base of every window: it opens in the middle of the screen, Enter presses its default button,
// and Esc or closing it dismisses it.
//
//   class AboutBox : public ui::Dialog {
//    public:
//     AboutBox() : Dialog(300, 120, "About") { SetDefaultButton(ok_); }
//
//    private:
//     ui::PushButton ok_{102, 76, "OK", [this] { End(); }};
//   };
//
//   AboutBox().RunModal();

#pragma once

#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <string>

namespace qx::ui {

class Dialog : public Fl_Double_Window {
 public:
  Dialog(int width, int height, const std::string& title);

  // Opens the window and returns once it has been drawn. While a modal one is up, the program's
  // other windows take no input. It calls FLTK's show() and does not replace it.
  void Show();  // NOLINT(bugprone-virtual-near-miss)
  void ShowModal();

  void End() { hide(); }

  // Handles events until End has been called.
  void WaitForEnd();

  // ShowModal, then WaitForEnd.
  void RunModal();

  void SetDefaultButton(Fl_Button& button);

  // Names the widget that gets the focus when the window opens. FLTK's own calls for the focus may
  // open the window there and then, too early for it to become modal.
  void SetFirstFocus(Fl_Widget& widget) { first_focus_ = &widget; }

  // The button that has the focus, else the default button, else null.
  Fl_Button* ButtonForEnter() const;

 protected:
  // For Esc and the window manager's Close.
  virtual void Dismiss() { End(); }

  int handle(int event) override;

 private:
  void draw() override;

  bool is_drawn_ = false;
  Fl_Button* default_button_ = nullptr;
  Fl_Widget* first_focus_ = nullptr;
};

// Brings all the program's windows to the top, the one that takes input last.
void RaiseWindows();

// Shows the busy pointer over a window for as long as it exists.
class WaitCursor {
 public:
  explicit WaitCursor(Fl_Window& window);
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
  ~WaitCursor();

 private:
  Fl_Window& window_;
};

}  // namespace qx::ui
