// The back end for a language without a dictionary: another program, driven by messages.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/window_class.h"
#include "spell/answers.h"
#include "standins/speller/messages.h"

namespace qx::spell {

// All sessions share one program with one open language. Every wait has a deadline, and a program
// that is missing, dead or silent makes a call fail. Words travel in the caller's character set.
class ExternalProgram {
 public:
  // Finds or starts the program, and has it open the language with this index.
  bool Open(int language);
  void Terminate() const;

  Verdict Verify(std::string_view word) const;
  Delivery Correct() const;
  void ClearPreviousWord() const;

  bool AddUserWord(std::string_view word) const;
  bool SkipAll(std::string_view word) const;
  bool ReplaceAll(std::string_view word, std::string_view replacement) const;

 private:
  bool Greet(int language, const std::string& main_lex, const std::string& user_lex) const;
  std::optional<platform::Answer> Send(XspMessage number, std::vector<std::string> texts = {},
                                       uint16_t wparam = 0) const;

  bool window_known_ = false;
};

}  // namespace qx::spell
