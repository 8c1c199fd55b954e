// Reading a driver's message file. Nothing in it is trusted: a text that is not there, or that
// runs off the end, comes as nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "support/messages/format.h"

namespace qx {

// The contents of one file. The texts that it gives last as long as it does.
class MessageFile {
 public:
  // Nothing if the file cannot be read, or its header is bad or names another layout.
  static std::optional<MessageFile> Read(std::string_view path, MessageLayout layout);

  // For MessageLayout::kBlock: the whole block, for BlockText. Nothing if the file is too short.
  std::optional<std::string_view> Block() const;

  // For MessageLayout::kAreas. Both count from 0.
  std::optional<std::string_view> StartText(size_t number) const;
  std::optional<std::string_view> StatusText(size_t number) const;

 private:
  MessageFile(std::string contents, size_t first_size)
      : contents_(std::move(contents)), first_size_(first_size) {}

  std::string_view From(size_t offset) const;

  std::string contents_;
  size_t first_size_;  // Of the block or the start area.
};

// A text of a block, counted from 0. A NUL follows it.
std::optional<std::string_view> BlockText(std::string_view block, size_t number);

}  // namespace qx
