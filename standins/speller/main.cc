// scrspell: stands in for the external spelling program in tests.
//
// Its LEX files are lists of words, and it suggests those that begin with the same letter.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/path.h"
#include "platform/window_class.h"
#include "standins/speller/messages.h"

namespace qx::speller {
namespace {

using platform::Answer;
using platform::Message;

// It must not outlive a test that dies.
constexpr std::chrono::minutes kIdleLimit{2};

constexpr char kPunctuation[] = "\"(),.:;!?";

std::string Text(const Message& message, size_t index) {
  return index < message.texts.size() ? message.texts[index] : "";
}

class Speller {
 public:
  bool has_quit() const { return has_quit_; }

  Answer Handle(const Message& message) {
    const std::string text = Text(message, 0);
    switch (message.number) {
      case XSP_HELLO:
        return {1};
      case XSP_OPEN:
        return {Open(text, Text(message, 1))};
      case XSP_VERIFY:
        return {Verify(text)};
      case XSP_GET_RANGE:
        return {static_cast<int32_t>(start_ << XSP_RANGE_START_SHIFT | word_.size())};
      case XSP_COUNT:
        return {static_cast<int32_t>(suggestions_.size())};
      case XSP_GET_SUGGESTION:
        return {0, message.wparam < suggestions_.size() ? suggestions_[message.wparam] : ""};
      case XSP_SKIP_ALL:
      case XSP_ADD_USER_WORD:
        words_.insert(text);
        return {};
      case XSP_REPLACE_ALL:
        return {replacements_.emplace(text, Text(message, 1)).second ? 0 : 1};
      case XSP_LOOKUP_REPLACE:
        return replacements_.contains(text) ? Answer{1, replacements_[text]} : Answer{0, text};
      case XSP_QUIT:
        has_quit_ = true;
        return {};
      default:
        return {};
    }
  }

 private:
  bool Read(const std::string& path) {
    std::ifstream file(platform::NativePathOf(path).value_or(""));
    for (std::string word; file >> word;) words_.insert(word);
    return file.is_open();
  }

  int32_t Open(const std::string& main_path, const std::string& user_path) {
    words_.clear();
    Read(user_path);
    return Read(main_path) ? 0 : XSP_OPEN_REFUSED;
  }

  int32_t Verify(const std::string& text) {
    const size_t first = text.find_first_not_of(kPunctuation);
    start_ = first == std::string::npos ? 0 : first;
    const std::string previous =
        std::exchange(word_, text.substr(start_, text.find_last_not_of(kPunctuation) + 1 - start_));

    suggestions_.clear();
    for (const std::string& known : words_) {
      if (word_.starts_with(known[0])) suggestions_.push_back(known);
    }
    if (word_ == previous) return XSP_REPEATED;
    return words_.contains(word_) ? 0 : XSP_MISSPELLED;
  }

  std::set<std::string> words_;
  std::map<std::string, std::string> replacements_;
  std::string word_;  // The checked part of the word verified last.
  size_t start_ = 0;
  std::vector<std::string> suggestions_;
  bool has_quit_ = false;
};

int Serve(const char* window_class) {
  auto window = platform::WindowClass::Register(window_class);
  if (!window.ok()) return EXIT_FAILURE;
  Speller speller;
  const auto handler = [&speller](const Message& message) { return speller.Handle(message); };
  while (!speller.has_quit()) {
    if (window->DispatchMessage(handler, kIdleLimit).error() == platform::DosError::kTimedOut) {
      return EXIT_FAILURE;
    }
  }
  return EXIT_SUCCESS;
}

}  // namespace
}  // namespace qx::speller

int main(int argc, char** argv) { return argc == 2 ? qx::speller::Serve(argv[1]) : EXIT_FAILURE; }
