// FLTK's widgets as the programs need them: they call functions, work from the keyboard, and show
// outside text literally, whereas FLTK gives "@" and "&" a meaning. All texts are UTF-8.
//
// A widget joins the dialog that is being constructed, so make it a member of that dialog. Tab
// visits the widgets in the order of their construction.

#pragma once

#include <FL/Fl_Browser.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Widget.H>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/desktop.h"

namespace qx::ui {

using Action = std::function<void()>;

// Whether the event being handled is the Enter key.
bool IsEnterKey();

// A text that is shown as it is. labelfont, labelsize, labelcolor and align apply. A single line
// that is too long loses its beginning to "...", which suits a path.
class Text : public Fl_Widget {
 public:
  Text(int x, int y, int width, int height, std::string text = {});

  void Set(std::string text);

  // Breaks the lines to fit `max_width`, at a blank if there is one, and takes the size they need.
  void Wrap(int max_width);

 private:
  void draw() override;

  std::string text_;
};

// A fixed text in which "&" marks the letter that, with Alt, moves the focus to another widget.
class Caption : public Fl_Widget {
 public:
  // `target` may be constructed later.
  Caption(int x, int y, int width, const char* text, Fl_Widget* target);

 private:
  int handle(int event) override;
  void draw() override;

  Fl_Widget* target_;
};

// "&" in the label marks the button's letter. That needs Alt unless a button has the focus.
class PushButton : public Fl_Button {
 public:
  PushButton(int x, int y, const std::string& label, Action action);

 private:
  int handle(int event) override;
  void draw() override;

  Action action_;
};

class ListBox : public Fl_Browser {
 public:
  enum class Selection : uint8_t { kOne, kMany };

  ListBox(int x, int y, int width, int height, Selection selection = Selection::kOne);

  // Lines are counted from 0 here.
  void Fill(const std::vector<std::string>& texts);
  void Select(size_t line, bool selected = true);  // Also scrolls it into view.
  std::vector<size_t> SelectedLines() const;

  // Called for what the user does, and not for the calls above.
  Action on_change;
  Action on_open;  // A double click or Enter on the selected line. If unset, Enter is the dialog's.

 private:
  int handle(int event) override;
  void Open();
};

class MenuBar : public Fl_Menu_Bar {
 public:
  explicit MenuBar(int width);

  // `path` is like "&File/E&xit". FLTK's find_item gives the item again by that path.
  void Add(const std::string& path, Action action, int shortcut = 0, int flags = 0);

 private:
  std::deque<Action> actions_;
};

}  // namespace qx::ui
