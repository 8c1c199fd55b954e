// What the translator asks of a message box, whoever shows it.

#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "translator/base/messages.h"

namespace qx::translator {

enum class Button : uint8_t { kOk = 1, kCancel, kAbort, kRetry, kIgnore, kYes, kNo };

enum class ButtonSet : uint8_t {
  kOk,
  kOkCancel,
  kAbortRetryIgnore,
  kYesNoCancel,
  kYesNo,
  kRetryCancel,
  kHelpOk,  // Help opens the help file and leaves the box up.
};

enum class BoxIcon : uint8_t { kProgram, kStop, kQuestion, kWarning, kInformation };

struct BoxRequest {
  std::string text;  // ANSI.
  Message caption = Message::kErrorCaption;
  ButtonSet buttons = ButtonSet::kOk;
  BoxIcon icon = BoxIcon::kProgram;
  int default_button = 0;                    // Counted from the left.
  std::optional<Message> help_context = {};  // The topic for Help, which else opens the index.
};

class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // Waits for the answer. Esc and closing the box give Button::kCancel, whatever its buttons.
  virtual Button XlMessageBox(const BoxRequest& request) = 0;
};

}  // namespace qx::translator
