/*
 * Shows the help topics in a modal window, with a list of titles beside the text of the chosen
 * one. ShowHelp loads the topics first and opens the window only if there are some. The
 * constructor fills the list in the order of topics_, so a line number in the list is also an
 * index into topics_. A change of selection runs ShowSelectedTopic, which copies title and text
 * into the right pane.
 */
#include "translator/windows/help_window.h"

#include <FL/Fl_Text_Buffer.H>
#include <FL/Fl_Text_Display.H>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/text.h"
#include "translator/batch/help_file.h"

namespace qx::translator {
namespace {

using ui::kMargin;

constexpr int kListWidth = 250;
constexpr int kTextWidth = 400;
constexpr int kPaneHeight = 360;
constexpr int kTitleHeight = 30;
constexpr int kTitleSize = 16;
constexpr int kTextLeft = 2 * kMargin + kListWidth;
constexpr int kButtonTop = 2 * kMargin + kPaneHeight;
constexpr int kWidth = kTextLeft + kTextWidth + kMargin;
constexpr int kHeight = kButtonTop + ui::kButtonHeight + kMargin;

std::string Caption() { return XlMessageText(Message::kShortTitle) + " Help"; }

class HelpWindow : public ui::Dialog {
 public:
  HelpWindow(std::vector<HelpTopic> topics, std::optional<Message> message)
      : Dialog(kWidth, kHeight, Caption()), topics_(std::move(topics)) {
    title_.labelfont(FL_HELVETICA_BOLD);
    title_.labelsize(kTitleSize);
    title_.labelcolor(ui::kAccentColor);
    title_.align(FL_ALIGN_TOP_LEFT | FL_ALIGN_INSIDE);
    text_.buffer(buffer_);
    text_.wrap_mode(Fl_Text_Display::WRAP_AT_BOUNDS, 0);
    text_.box(FL_FLAT_BOX);
    text_.color(FL_BACKGROUND_COLOR);
    text_.clear_visible_focus();
    SetDefaultButton(close_);

    std::vector<std::string> titles;
    for (const HelpTopic& topic : topics_) titles.push_back(ui::AnsiToScreen(topic.title));
    list_.Fill(titles);
    // The parameter `topics` was moved from in the initializer list, so the member must be used
    // here.
    list_.Select(FindHelpTopic(topics_, message));
    // The handler is set after the first selection, so the direct call that follows is what shows
    // the opening topic.
    list_.on_change = [this] { ShowSelectedTopic(); };
    ShowSelectedTopic();
  }

 private:
  void ShowSelectedTopic() {
    // With no line selected the loop does nothing, and the pane keeps the topic it had.
    for (const size_t line : list_.SelectedLines()) {
      title_.Set(ui::AnsiToScreen(topics_[line].title));
      buffer_.text(ui::AnsiToScreen(topics_[line].text).c_str());
    }
  }

  std::vector<HelpTopic> topics_;
  // Stands before text_ so that it is destroyed after it: the display is still attached to the
  // buffer when it goes.
  Fl_Text_Buffer buffer_;
  ui::ListBox list_{kMargin, kMargin, kListWidth, kPaneHeight};
  ui::Text title_{kTextLeft + 2, kMargin, kTextWidth - 2, kTitleHeight};
  Fl_Text_Display text_{kTextLeft, kMargin + kTitleHeight, kTextWidth, kPaneHeight - kTitleHeight};
  ui::PushButton close_{kWidth - kMargin - ui::kButtonWidth, kButtonTop, "&Close",
                        [this] { End(); }};
};

}  // namespace

void ShowHelp(std::optional<Message> message) {
  std::vector<HelpTopic> topics = LoadHelpFile();
  if (topics.empty()) {
    ui::ShowMessageBox({.caption = Caption(),
                        .text = XlMessageText(Message::kCannotOpenInput, {kHelpFileName}),
                        .icon = ui::PaintWarningIcon});
    return;
  }
  HelpWindow(std::move(topics), message).RunModal();
}

}  // namespace qx::translator
