/*
 * Keeps the windows alive while a batch does its work. The working code calls XlPumpMessages again
 * and again; that lets FLTK handle events at intervals, and returns true for good once Cancel, or
 * another call of Dismiss, has set cancelled_.
 */
#include "translator/windows/progress_box.h"

#include <FL/Fl.H>

#include "platform/clock.h"
#include "platform/ui/text.h"
#include "translator/base/messages.h"

namespace qx::translator {
namespace {

using ui::kLineHeight;
using ui::kMargin;

constexpr std::chrono::milliseconds kPumpInterval{20};

constexpr int kWidth = 320;
constexpr int kTextWidth = kWidth - 2 * kMargin;
constexpr int kButtonTop = 2 * kMargin + 2 * kLineHeight;
constexpr int kHeight = kButtonTop + ui::kButtonHeight + kMargin;

}  // namespace

ProgressBox::ProgressBox()
    : Dialog(kWidth, kHeight, XlMessageText(Message::kShortTitle)),
      heading_(kMargin, kMargin, kTextWidth, kLineHeight, "Translating "),
      file_name_(kMargin, kMargin + kLineHeight, kTextWidth, kLineHeight),
      cancel_((kWidth - ui::kButtonWidth) / 2, kButtonTop, XlMessageText(Message::kCancelButton),
              [this] { Dismiss(); }) {
  heading_.align(FL_ALIGN_CENTER);
  file_name_.align(FL_ALIGN_CENTER);
  file_name_.labelfont(FL_HELVETICA_BOLD);
  SetDefaultButton(cancel_);
}

void ProgressBox::ShowFileName(std::string_view name) {
  file_name_.Set(ui::OemToScreen(name));
  // Draws the new name at once, without waiting for the next pump.
  Fl::flush();
}

bool ProgressBox::XlPumpMessages() {
  if (!cancelled_ && platform::MonotonicClock() >= next_pump_) {
    Fl::check();
    // Counted from the end of the check, so that slow events still leave 20 ms for work.
    next_pump_ = platform::MonotonicClock() + kPumpInterval;
  }
  return cancelled_;
}

// Alt with a character cancels, whatever the character is; other events go to Dialog.
int ProgressBox::handle(int event) {
  const bool is_alt_character =
      event == FL_KEYBOARD && Fl::event_alt() != 0 && Fl::event_length() > 0;
  if (!is_alt_character) return Dialog::handle(event);
  Dismiss();
  return 1;
}

}  // namespace qx::translator
