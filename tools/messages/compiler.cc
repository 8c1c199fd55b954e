#include "tools/messages/compiler.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ascii.h"
#include "support/messages/format.h"

namespace qx::tools {
namespace {

constexpr size_t kFirstStatus = 256;
constexpr size_t kLongestText = 255;

struct Section {
  size_t first_number = 0;
  std::vector<std::string> texts;
};

struct Source {
  Section block;
  Section start;
  Section status = {.first_number = kFirstStatus};
};

Section& SectionNamed(std::string_view heading, Source& source) {
  if (heading == "[block]") return source.block;
  if (heading == "[start]") return source.start;
  if (heading == "[status]") return source.status;
  throw std::runtime_error("expected [block], [start] or [status]");
}

void AddText(std::string_view line, Section& section) {
  const std::string number = std::to_string(section.first_number + section.texts.size());
  const size_t quote = line.find('"');
  if (quote >= line.size() - 1 || line.back() != '"' || Trim(line.substr(0, quote)) != number) {
    throw std::runtime_error("expected " + number + " and a text in double quotes");
  }
  const std::string_view text = line.substr(quote + 1, line.size() - quote - 2);
  if (text.size() > kLongestText) throw std::runtime_error("the text has over 255 characters");
  // The file is read in whatever code page the system has.
  if (!std::ranges::all_of(text, IsAscii)) throw std::runtime_error("the text is not ASCII");
  section.texts.emplace_back(text);
}

Source Parse(std::istream& input) {
  Source source;
  Section* section = nullptr;
  std::string whole_line;
  for (int line_number = 1; std::getline(input, whole_line); ++line_number) {
    const std::string_view line = Trim(whole_line);
    if (line.empty() || line.starts_with('#')) continue;
    try {
      if (line.starts_with('[') || section == nullptr) {
        section = &SectionNamed(line, source);
      } else {
        AddText(line, *section);
      }
    } catch (const std::runtime_error& fault) {
      throw std::runtime_error("line " + std::to_string(line_number) + ": " + fault.what());
    }
  }
  return source;
}

// The offsets of a section's texts, and the texts.
Bytes Lay(const Section& section, MessageLayout layout) {
  Bytes bytes(section.texts.size() * sizeof(uint16_t));
  for (size_t i = 0; i < section.texts.size(); ++i) {
    const std::string& text = section.texts[i];
    WriteLe<uint16_t>(bytes, i * sizeof(uint16_t), static_cast<uint16_t>(bytes.size()));
    if (layout == MessageLayout::kAreas) bytes.push_back(static_cast<std::byte>(text.size()));
    Append(bytes, AsBytes(text));
    if (layout == MessageLayout::kBlock) bytes.push_back(std::byte{0});
  }
  if (bytes.size() > std::numeric_limits<uint16_t>::max()) {
    throw std::runtime_error("a section has over 65,535 bytes");
  }
  return bytes;
}

}  // namespace

Bytes CompileMessages(std::istream& source) {
  const auto [block, start, status] = Parse(source);
  const bool has_block = !block.texts.empty();
  if (has_block == !start.texts.empty() || (has_block && !status.texts.empty())) {
    throw std::runtime_error("there must be either [block], or [start] and [status]");
  }
  const MessageLayout layout = has_block ? MessageLayout::kBlock : MessageLayout::kAreas;
  const Bytes first = Lay(has_block ? block : start, layout);

  Bytes file;
  for (const uint16_t word : message_format::kLeadingWords) AppendLe<uint16_t>(file, word);
  AppendLe<uint16_t>(file, static_cast<uint16_t>(layout));
  AppendLe<uint16_t>(file, static_cast<uint16_t>(first.size()));
  if (!has_block) file.resize(message_format::kStartAreaOffset);
  Append(file, first);
  Append(file, Lay(status, layout));
  return file;
}

}  // namespace qx::tools
