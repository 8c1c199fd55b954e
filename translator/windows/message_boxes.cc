/*
 * Turns a BoxRequest into a window or a line on standard error, and gives back the Button that
 * answers it. For a window, ButtonsOf lists the answers, LabelOf names them and PainterOf picks
 * the icon. The list of answers and the list of buttons run in step, so the index of the pressed
 * button finds its answer. Help stands in the list as an empty answer and opens the help window
 * instead.
 */
#include "translator/windows/message_boxes.h"

#include <iostream>
#include <optional>
#include <vector>

#include "platform/ui/message_box.h"
#include "platform/ui/text.h"
#include "translator/windows/artwork.h"
#include "translator/windows/help_window.h"

namespace qx::translator {
namespace {

// Help is the one button that gives no answer.
constexpr std::optional<Button> kHelp = std::nullopt;

std::vector<std::optional<Button>> ButtonsOf(ButtonSet set) {
  using enum Button;
  switch (set) {
    case ButtonSet::kOk:
      break;
    case ButtonSet::kOkCancel:
      return {kOk, kCancel};
    case ButtonSet::kAbortRetryIgnore:
      return {kAbort, kRetry, kIgnore};
    case ButtonSet::kYesNoCancel:
      return {kYes, kNo, kCancel};
    case ButtonSet::kYesNo:
      return {kYes, kNo};
    case ButtonSet::kRetryCancel:
      return {kRetry, kCancel};
    case ButtonSet::kHelpOk:
      return {kHelp, kOk};
  }
  return {kOk};
}

// The buttons' texts are numbered in the order of their answers.
std::string LabelOf(Button button) {
  // The messages from kOkButton on must keep the order of Button: the answer two places after kOk
  // takes the text two places after kOkButton.
  const int offset = static_cast<int>(button) - static_cast<int>(Button::kOk);
  return '&' + XlMessageText(static_cast<Message>(static_cast<int>(Message::kOkButton) + offset));
}

ui::Painter PainterOf(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::kStop:
      return ui::PaintStopIcon;
    case BoxIcon::kQuestion:
      return ui::PaintQuestionIcon;
    case BoxIcon::kWarning:
      return ui::PaintWarningIcon;
    case BoxIcon::kInformation:
      return ui::PaintInformationIcon;
    case BoxIcon::kProgram:
      break;
  }
  return PaintIcon;
}

}  // namespace

Button WindowBoxes::XlMessageBox(const BoxRequest& request) {
  ui::MessageBox box = {.caption = XlMessageText(request.caption),
                        .text = ui::AnsiToScreen(request.text),
                        .icon = PainterOf(request.icon),
                        .buttons = {},
                        .default_button = static_cast<size_t>(request.default_button)};
  const std::vector<std::optional<Button>> answers = ButtonsOf(request.buttons);
  for (const std::optional<Button>& answer : answers) {
    if (answer) {
      box.buttons.push_back({LabelOf(*answer)});
    } else {
      // The request is captured by reference, which holds because the box is run before this
      // method returns.
      box.buttons.push_back(
          {XlMessageText(Message::kHelpButton), [&] { ShowHelp(request.help_context); }});
    }
  }
  const std::optional<size_t> pressed = ui::ShowMessageBox(box);
  // With kHelpOk, index 1 gives kOk. No index, or that of Help, gives kCancel.
  return pressed ? answers[*pressed].value_or(Button::kCancel) : Button::kCancel;
}

Button ConsoleBoxes::XlMessageBox(const BoxRequest& request) {
  std::cerr << "xltool: " << ui::AnsiToScreen(request.text) << '\n';
  return Button::kCancel;
}

}  // namespace qx::translator
