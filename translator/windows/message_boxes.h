// The two ways in which the translator's messages reach the user.

#pragma once

#include "translator/base/message_box.h"

namespace qx::translator {

class WindowBoxes : public MessageBoxes {
 public:
  Button XlMessageBox(const BoxRequest& request) override;
};

// Prints each text to standard error, and answers as Esc does.
class ConsoleBoxes : public MessageBoxes {
 public:
  Button XlMessageBox(const BoxRequest& request) override;
};

}  // namespace qx::translator
