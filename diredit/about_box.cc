/*
 * Paints the program's icon and shows it in a modal box with three lines of text and an OK button.
 * A tiny button without a frame, near the upper right corner, changes the title of the box when it
 * is clicked.
 */
#include "diredit/about_box.h"

#include <FL/Fl_Button.H>

#include "diredit/strings.h"
#include "platform/ui/dialog.h"
#include "platform/ui/widgets.h"

namespace qx::diredit {
namespace {

using ui::kIconSize;
using ui::kLineHeight;
using ui::kMargin;

constexpr int kWidth = 320;
constexpr int kTextLeft = 2 * kMargin + kIconSize;
constexpr int kTextWidth = kWidth - kTextLeft - kMargin;
// Below the three lines of text, with a margin above and below them.
constexpr int kButtonTop = 2 * kMargin + 3 * kLineHeight;
constexpr int kHiddenSize = 4;

class AboutBox : public ui::Dialog {
 public:
  AboutBox()
      : Dialog(kWidth, kButtonTop + ui::kButtonHeight + kMargin, "About the Catalog Tool...") {
    hidden_.box(FL_NO_BOX);
    hidden_.clear_visible_focus();
    // FLTK keeps the pointer to a window's title and makes no copy, so the text must outlive the
    // box.
    hidden_.callback([](Fl_Widget* self) { self->window()->label(text::kThanks); });
    SetDefaultButton(ok_);
  }

 private:
  ui::Picture logo_{kMargin, kMargin, kIconSize, kIconSize, PaintLogo};
  ui::Text maker_{kTextLeft, kMargin, kTextWidth, kLineHeight, text::kMaker};
  ui::Text name_{kTextLeft, kMargin + kLineHeight, kTextWidth, kLineHeight, "EEDM Catalog Tool"};
  ui::Text version_{kTextLeft, kMargin + 2 * kLineHeight, kTextWidth, kLineHeight, "Version 1.0"};
  ui::PushButton ok_{(kWidth - ui::kButtonWidth) / 2, kButtonTop, "&OK", [this] { End(); }};
  Fl_Button hidden_{kWidth - kMargin, kMargin, kHiddenSize, kHiddenSize};
};

}  // namespace

// Three cards of an index.
void PaintLogo(const ui::Canvas& canvas) {
  canvas.Rectangle(0, 0, kIconSize, kIconSize, ui::kAccentColor);
  for (const double top : {7, 17, 27}) {
    canvas.Rectangle(7, top, 26, 7, FL_WHITE);
    // Centered in the height of the card, 7 / 2 below its top.
    canvas.Disc(11, top + 3.5, 2, ui::kAccentColor);
  }
}

void ShowAboutBox() { AboutBox().RunModal(); }

}  // namespace qx::diredit
