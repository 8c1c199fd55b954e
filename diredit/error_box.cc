/*
 * Beeps and shows a complaint in a message box, its text converted for the screen and its icon
 * chosen by is_information.
 */
#include "diredit/error_box.h"

#include <FL/fl_ask.H>

#include "diredit/strings.h"
#include "platform/ui/message_box.h"
#include "platform/ui/text.h"

namespace qx::diredit {

void DirEdShowError(const Complaint& complaint) {
  fl_beep();
  ui::ShowMessageBox(
      {.caption = text::kBoxCaption,
       .text = ui::OemToScreen(complaint.text),
       .icon = complaint.is_information ? ui::PaintInformationIcon : ui::PaintWarningIcon});
}

}  // namespace qx::diredit
