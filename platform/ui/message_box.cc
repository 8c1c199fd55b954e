#include "platform/ui/message_box.h"

#include <FL/fl_draw.H>

#include <algorithm>
#include <deque>

#include "platform/ui/dialog.h"

namespace qx::ui {
namespace {

constexpr double kIconMiddle = kIconSize / 2.0;
constexpr double kGlyphSize = 26;

constexpr int kTextLeft = 2 * kMargin + kIconSize;
constexpr int kMaxTextWidth = 380;
constexpr int kMinWidth = 280;
constexpr int kTitleBarButtonsWidth = 120;

void PaintRoundIcon(const Canvas& canvas, Fl_Color color, const char* glyph) {
  canvas.Disc(kIconMiddle, kIconMiddle, kIconMiddle - 1, color);
  canvas.Glyph(glyph, kIconMiddle, kIconMiddle, kGlyphSize, FL_WHITE);
}

class MessageDialog : public Dialog {
 public:
  explicit MessageDialog(const MessageBox& box)
      : Dialog(kMinWidth, kMinWidth, box.caption),
        icon_(kMargin, kMargin, kIconSize, kIconSize, box.icon),
        text_(kTextLeft, kMargin, 0, 0, box.text) {
    text_.Wrap(kMaxTextWidth);
    text_.size(text_.w(), std::max(text_.h(), kIconSize));
    size(WidthFor(box), text_.h() + kButtonHeight + 3 * kMargin);
    for (const BoxButton& button : box.buttons) AddButton(button, box.buttons.size());
    SetDefaultButton(buttons_.at(box.default_button));
    SetFirstFocus(buttons_.at(box.default_button));
  }

  std::optional<size_t> answer() const { return answer_; }

 private:
  int WidthFor(const MessageBox& box) const {
    fl_font(FL_HELVETICA_BOLD, kTextSize);
    const int for_caption = static_cast<int>(fl_width(box.caption.c_str())) + kTitleBarButtonsWidth;
    const int for_buttons = static_cast<int>(box.buttons.size() + 1) * (kButtonWidth + kGap);
    return std::max({kMinWidth, for_caption, for_buttons, kTextLeft + text_.w() + kMargin});
  }

  // One button stands in the middle, two at the thirds, three at the quarters.
  void AddButton(const BoxButton& button, size_t count) {
    const size_t index = buttons_.size();
    const int middle = w() * static_cast<int>(index + 1) / static_cast<int>(count + 1);
    const Action answer = [this, index] {
      answer_ = index;
      End();
    };
    buttons_.emplace_back(middle - kButtonWidth / 2, h() - kMargin - kButtonHeight, button.label,
                          button.action ? button.action : answer);
  }

  Picture icon_;
  Text text_;
  std::deque<PushButton> buttons_;
  std::optional<size_t> answer_;
};

}  // namespace

void PaintStopIcon(const Canvas& canvas) { PaintRoundIcon(canvas, Rgb(0xB8322A), "×"); }
void PaintQuestionIcon(const Canvas& canvas) { PaintRoundIcon(canvas, kAccentColor, "?"); }
void PaintInformationIcon(const Canvas& canvas) { PaintRoundIcon(canvas, kAccentColor, "i"); }

void PaintWarningIcon(const Canvas& canvas) {
  canvas.Triangle(kIconMiddle, 1, kIconSize, 38, 0, 38, Rgb(0x6B5200));
  canvas.Triangle(kIconMiddle, 4, kIconSize - 2.5, 36.5, 2.5, 36.5, Rgb(0xFFCC33));
  canvas.Glyph("!", kIconMiddle, 25, 22, FL_BLACK);
}

std::optional<size_t> ShowMessageBox(const MessageBox& box) {
  MessageDialog dialog(box);
  dialog.RunModal();
  return dialog.answer();
}

}  // namespace qx::ui
