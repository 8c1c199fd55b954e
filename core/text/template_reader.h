// The items of a template file, one after another. docs/dbcore-templates.md gives the format.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qx::core {

// Once it has met bad data it stays failed, and what it gives has no meaning.
class TemplateReader {
 public:
  // Reads the characters that declare the terminator and the ignored character.
  explicit TemplateReader(std::string_view file);

  bool failed() const { return failed_; }

  // Must come first: numbers are written in its digits.
  std::string_view ReadAlphabet();

  uint16_t ReadNumber();
  uint32_t ReadLong();

  // The characters up to the next terminator.
  std::string ReadItem();

  void ExpectTerminator() { failed_ |= !ReadItem().empty(); }

 private:
  // A terminator comes as NUL. So does the end of the file, which is a failure.
  char ReadCharacter();

  std::string_view rest_;
  char terminator_ = '\0';
  char ignored_ = '\0';
  std::string alphabet_;
  bool failed_ = false;
};

}  // namespace qx::core
