/*
 * Shows the title, version and rights notice in a message box, with the title taken from the
 * message table and the icon drawn by PaintIcon.
 */
#include "translator/windows/about_box.h"

#include "platform/ui/message_box.h"
#include "translator/base/messages.h"
#include "translator/windows/artwork.h"

namespace qx::translator {

void ShowAboutBox() {
  ui::ShowMessageBox(
      {.caption = "About Translator",
       .text = XlMessageText(Message::kTitle) +
               "\nVersion 1.0\n\nKelvo Development Corporation\nAll rights reserved.",
       .icon = PaintIcon});
}

}  // namespace qx::translator
