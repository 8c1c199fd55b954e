// The host's side of the spelling library. Texts are in code page 1252.

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/module.h"
#include "quarrix/spelling.h"

namespace qx::host {

// The loaded module and its exports.
class SpellingLibrary {
  platform::Module module_ = Load();

  static platform::Module Load();
  void* Find(const char* name) const;

 public:
  // Throws std::runtime_error when the module cannot be loaded.
  SpellingLibrary() = default;

// NOLINTNEXTLINE(bugprone-macro-parentheses): the argument is a member's name.
#define QX_IMPORT(name) decltype(&::name) name = reinterpret_cast<decltype(&::name)>(Find(#name))
  QX_IMPORT(OURINIT);
  QX_IMPORT(OURVERIFY);
  QX_IMPORT(OURCORRECT);
  QX_IMPORT(OURTERM);
  QX_IMPORT(OURADDUSER);
  QX_IMPORT(SKIPALL);
  QX_IMPORT(REPLACEALL);
  QX_IMPORT(QUERYLANGUAGES);
  QX_IMPORT(OURREADUSERDICT);
  QX_IMPORT(GETICBUFFSIZE);
  QX_IMPORT(CLEARPREVWORD);
#undef QX_IMPORT
  SpWepFunction* WEP = reinterpret_cast<SpWepFunction*>(Find("WEP"));
};

// The program directory, in the form that OURINIT takes.
std::string DefaultDictionaryDirectory();

struct SpellerSettings {
  std::string directory = DefaultDictionaryDirectory();
  int16_t language = 0;
  uint16_t options = 0;
  bool second_user_dict = false;
};

// One session and its block.
class Speller {
 public:
  struct Verdict {
    int16_t code = 0;
    int16_t start = 0;
    int16_t length = 0;
    std::string replacement;
  };

  struct Answer {
    int16_t code = 0;
    std::vector<std::string> suggestions;
  };

  explicit Speller(const SpellingLibrary& library, const SpellerSettings& settings = {});
  Speller(const Speller&) = delete;
  Speller& operator=(const Speller&) = delete;
  ~Speller();

  bool is_open() const { return open_; }
  SpSessionHandle handle() const { return handle_; }
  IcBuffer& block() const;

  // As the next word of a text, or as a word on its own.
  Verdict VerifyNext(const std::string& word) const;
  Verdict Verify(const std::string& word) const;

  // One call of OURCORRECT.
  Answer Correct(const std::string& word, int16_t mode = 0) const;

  // All that the library offers for the word just verified, best first.
  std::vector<std::string> Suggest(const std::string& word) const;

 private:
  const SpellingLibrary& library_;
  int16_t language_;
  SpSessionHandle handle_;
  bool open_;
};

}  // namespace qx::host
