// A modal box with an icon, a text and a row of buttons, sized to its text.

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/picture.h"
#include "platform/ui/widgets.h"

namespace qx::ui {

void PaintStopIcon(const Canvas& canvas);
void PaintQuestionIcon(const Canvas& canvas);
void PaintWarningIcon(const Canvas& canvas);
void PaintInformationIcon(const Canvas& canvas);

struct BoxButton {
  std::string label;
  Action action = {};  // A button that has one runs it and leaves the box up.
};

struct MessageBox {
  std::string caption;
  std::string text;  // UTF-8, shown literally.
  Painter icon = PaintInformationIcon;
  std::vector<BoxButton> buttons = {{"OK"}};
  size_t default_button = 0;
};

// Gives the index of the button that ended the box, or nothing for Esc and closing it.
std::optional<size_t> ShowMessageBox(const MessageBox& box);

}  // namespace qx::ui
