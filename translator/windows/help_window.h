// The window that shows the help file.

#pragma once

#include <optional>

#include "translator/base/messages.h"

namespace qx::translator {

// Opens at the topic for a message, or else at the index, and returns when it is closed.
void ShowHelp(std::optional<Message> message = std::nullopt);

}  // namespace qx::translator
