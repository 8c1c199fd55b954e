// The help file, which is plain ANSI text. A topic begins with a line such as
//
//   [703 704] A model cannot be read
//
// whose numbers are those of the messages that it explains. The first topic is the index.

#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "translator/base/messages.h"

namespace qx::translator {

inline constexpr std::string_view kHelpFileName = "XLLOAD.HLP";

struct HelpTopic {
  std::vector<Message> messages;
  std::string title;
  std::string text = {};  // A line for each paragraph, with empty lines between.
};

// Empty if the system's search finds no help file that can be read.
std::vector<HelpTopic> LoadHelpFile();

// The place of the topic for a message. It is the index if there is no message or no such topic.
size_t FindHelpTopic(std::span<const HelpTopic> topics, std::optional<Message> message);

}  // namespace qx::translator
