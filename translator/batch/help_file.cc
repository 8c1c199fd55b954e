/*
 * Finds the help file through the system's search, splits it into topics and looks a topic up by
 * message number. Text before the first heading is dropped.
 */
#include "translator/batch/help_file.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "platform/ascii.h"
#include "platform/file.h"
#include "platform/file_system.h"

namespace qx::translator {
namespace {

std::optional<HelpTopic> ParseHeading(std::string_view line) {
  // The first character after the bracket that is neither a digit nor a space must be "]". In
  // "[703 704] A model" it is at 8, which leaves "703 704" as the numbers.
  const size_t close = line.find_first_not_of("0123456789 ", 1);
  if (!line.starts_with('[') || close == std::string_view::npos || line[close] != ']') {
    return std::nullopt;
  }
  HelpTopic topic = {.title = std::string(Trim(line.substr(close + 1)))};
  std::istringstream numbers(std::string(line.substr(1, close - 1)));
  for (int number = 0; numbers >> number;) topic.messages.push_back(static_cast<Message>(number));
  return topic;
}

std::vector<HelpTopic> ParseHelpFile(std::string_view contents) {
  std::vector<HelpTopic> topics;
  std::istringstream lines{std::string(contents)};
  bool begins_paragraph = false;
  for (std::string raw_line; std::getline(lines, raw_line);) {
    const std::string_view line = Trim(raw_line);
    if (std::optional<HelpTopic> topic = ParseHeading(line)) {
      topics.push_back(std::move(*topic));
    } else if (!line.empty() && !topics.empty()) {
      std::string& text = topics.back().text;
      // Lines of one paragraph are joined by a space, however many blank lines precede a new one.
      if (!text.empty()) text += begins_paragraph ? "\n\n" : " ";
      text += line;
    }
    begins_paragraph = line.empty();
  }
  return topics;
}

}  // namespace

std::vector<HelpTopic> LoadHelpFile() {
  const platform::Result<std::string> path = platform::SearchForFile(kHelpFileName);
  if (!path.ok()) return {};
  return ParseHelpFile(platform::ReadWholeFile(*path).value_or({}));
}

size_t FindHelpTopic(std::span<const HelpTopic> topics, std::optional<Message> message) {
  const auto found = std::ranges::find_if(topics, [&](const HelpTopic& topic) {
    return message && std::ranges::count(topic.messages, *message) > 0;
  });
  // An empty list gives 0 as well, which is then no valid index.
  return found == topics.end() ? 0 : found - topics.begin();
}

}  // namespace qx::translator
