// Reading the text files that the spelling checker's data is compiled from.

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"

namespace qx::mkdict {

// Says what is wrong with the source, or what of it the format cannot hold.
class Refusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  // `word` is in the internal character set.
  Refusal(std::string_view word, std::string_view reason);
};

// The words of a line, in the internal character set.
using Fields = std::vector<std::string_view>;

// Hands `take` each line of UTF-8 that is neither blank nor a comment, and adds its number to any
// refusal.
void ForEachLine(std::string_view text, const std::function<void(const Fields&)>& take);

// The same for a text in sections, each under a line such as "[words]".
void ForEachSectionLine(std::string_view text,
                        const std::function<void(std::string_view section, const Fields&)>& take);

// These throw a Refusal unless `text` is a number in the range.
size_t ParseNumber(std::string_view text, int base, size_t min, size_t max);
uint8_t ParseByte(std::string_view text, int base);

// The words of a list, one to a line, in the internal character set, and how many lines it leaves
// out: phrases, and words that code page 1252 cannot write. A list that is not UTF-8 is read as
// Latin-1, in which some of the older lists are written.
struct ListedWords {
  std::vector<std::string> words;
  size_t left_out = 0;
};
ListedWords ReadWordList(std::string_view list);

std::string ReadInput(const std::string& path);
void WriteOutput(const std::string& path, ByteView contents);

// Hands the file's text to `parse`, and adds its name to any refusal.
template <typename Parse>
auto ParseFile(const std::string& path, Parse parse) {
  const std::string text = ReadInput(path);
  try {
    return parse(text);
  } catch (const Refusal& refusal) {
    throw Refusal(path + ": " + refusal.what());
  }
}

}  // namespace qx::mkdict
