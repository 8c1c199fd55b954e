/*
 * Checks and corrects words by sending messages to the window of another program. Open finds or
 * starts that program and greets it, and from then on each request passes through Send, which
 * gives nothing while no window is known. Correct sends no word of its own, so what it collects
 * depends on what the program was sent before. A missing answer becomes an empty result or false,
 * never an exception.
 */
#include "spell/external_program.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "platform/profile.h"
#include "platform/program.h"
#include "spell/characters.h"
#include "spell/languages.h"

namespace qx::spell {
namespace {

constexpr size_t kMaxPathLength = 127;
constexpr std::chrono::seconds kStartTimeout{10};
constexpr std::chrono::seconds kQuitTimeout{5};

// The user's setting wins over the directory of the main lexicon. One trailing backslash is
// dropped because the next step adds its own: "C:\LEX\" and "C:\LEX" give the same path.
std::string UserLexPath(const std::string& lex_directory, const LanguageRow& language) {
  std::string directory = platform::Profile("scrivo.ini").Get("Scrivo", "userdictionary");
  if (directory.empty()) directory = lex_directory;
  if (directory.ends_with('\\')) directory.pop_back();
  return directory.append("\\VE").append(language.external_code).append("AB51.LEX");
}

bool FindOrStart() {
  // A program that is already running is reused. One started here counts only once its window
  // exists, since messages are addressed by window class.
  if (platform::WindowExists(XSP_WINDOW_CLASS)) return true;
  const std::string path =
      platform::Profile("Kelvo.ini").Get("Spell Checker", "Program Path") + "\\scrspell.exe";
  return path.size() <= kMaxPathLength && platform::StartProgram(path, {XSP_WINDOW_CLASS}).ok() &&
         platform::WaitForWindow(XSP_WINDOW_CLASS, kStartTimeout).ok();
}

// The wait keeps the next start-up from finding a program that is ending.
void Quit() {
  // The wait makes sense only if the request was posted. Its failure is ignored, so ending takes
  // at most the timeout and cannot fail.
  if (platform::PostMessage(XSP_WINDOW_CLASS, {XSP_QUIT}).ok()) {
    platform::WaitForWindowToClose(XSP_WINDOW_CLASS, kQuitTimeout).IgnoreError();
  }
}

// Nothing when the text would not fit a word's buffer.
std::optional<std::string> WordIn(const platform::Answer& answer) {
  // If the buffer has no NUL, find gives npos and substr takes all of it.
  std::string word = answer.buffer.substr(0, answer.buffer.find('\0'));
  return word.size() <= kMaxWordLength ? std::optional(std::move(word)) : std::nullopt;
}

// The host will cut its text by this, so a range outside the word stands for all of it.
void TakeRange(int32_t range, size_t word_length, Verdict& verdict) {
  // The conversion to unsigned keeps a negative number from shifting in sign bits, and the next
  // cast keeps the low 16 bits as the length. In a word of five letters, start 3 with length 2 is
  // kept, but start 3 with length 3 becomes 0 and 5.
  const size_t start = static_cast<uint32_t>(range) >> XSP_RANGE_START_SHIFT;
  const size_t length = static_cast<uint16_t>(range);
  const bool inside = start + length <= word_length;
  verdict.start = inside ? start : 0;
  verdict.length = inside ? length : word_length;
}

}  // namespace

// `language` must be a valid index of LanguageTable. The paths are checked before the program is
// started or sent anything; only the main lexicon has to be readable.
bool ExternalProgram::Open(int language) {
  const LanguageRow& row = LanguageTable[language];
  if (row.external_code.empty()) return false;
  const std::string directory = LexDirectory();
  const std::string main_lex = MainLexPath(directory, row);
  const std::string user_lex = UserLexPath(directory, row);
  if (std::max(main_lex.size(), user_lex.size()) > kMaxPathLength || !CanBeRead(main_lex)) {
    return false;
  }
  // Must be set before Greet, whose messages Send would otherwise hold back. Greet's result then
  // replaces it, so a failed greeting also blocks later calls.
  window_known_ = FindOrStart();
  if (window_known_) window_known_ = Greet(language, main_lex, user_lex);
  return window_known_;
}

bool ExternalProgram::Greet(int language, const std::string& main_lex,
                            const std::string& user_lex) const {
  // The order is fixed: hello, open, opened. A program that is not ready is left running, while
  // one that does not open the lexicons is told to quit.
  const auto ready = Send(XSP_HELLO);
  if (!ready || ready->value == 0) return false;
  const auto opened = Send(XSP_OPEN, {main_lex, user_lex}, XSP_FIRST_LANGUAGE + language);
  if (!opened || opened->value == XSP_OPEN_REFUSED) {
    Quit();
    return false;
  }
  return Send(XSP_OPENED).has_value();
}

void ExternalProgram::Terminate() const {
  // Quit finds the window by class alone, so this check spares a program that this object has not
  // greeted.
  if (!window_known_) return;
  Send(XSP_TERMINATE);
  Quit();
}

Verdict ExternalProgram::Verify(std::string_view word) const {
  if (word.size() > kMaxWordLength) return {};
  if (word.empty()) return {SP_VERIFY_WRONG};
  const auto verified = Send(XSP_VERIFY, {std::string(word)});
  if (!verified) return {};
  // Zero and above mean a correct word; the negative values are told apart below.
  if (verified->value >= 0) return {.code = SP_VERIFY_OK, .has_range = false};

  const auto range = Send(XSP_GET_RANGE);
  // The replacement is looked up only after the range has arrived. If either answer is missing,
  // the whole verdict is dropped.
  const auto listed = range ? Send(XSP_LOOKUP_REPLACE, {std::string(word)}) : std::nullopt;
  if (!listed) return {};
  Verdict verdict = {verified->value == XSP_REPEATED ? SP_VERIFY_REPEATED : SP_VERIFY_WRONG};
  TakeRange(range->value, word.size(), verdict);
  if (listed->value == 0) return verdict;

  const std::optional<std::string> replacement = WordIn(*listed);
  if (!replacement) return {};
  // Takes the place of SP_VERIFY_REPEATED as well as SP_VERIFY_WRONG; the range stays.
  verdict.code = SP_VERIFY_REPLACE;
  verdict.replacement = *replacement;
  return verdict;
}

Delivery ExternalProgram::Correct() const {
  const auto count = Send(XSP_COUNT);
  if (!count) return {};
  // A count above the limit is cut and reported as truncated: with a limit of 10, a count of 12
  // would deliver 10.
  const int wanted = std::min<int>(count->value, SP_MAX_DELIVERED);
  Delivery delivery = {wanted < count->value ? SP_CORRECT_TRUNCATED : SP_CORRECT_LIST};
  for (int number = 0; number < wanted; ++number) {
    const auto answer = Send(XSP_GET_SUGGESTION, {}, number);
    const std::optional<std::string> suggestion = answer ? WordIn(*answer) : std::nullopt;
    // One missing or overlong suggestion discards those already collected too.
    if (!suggestion) return {};
    delivery.suggestions.push_back(*suggestion);
  }
  return delivery;
}

// Verifying a harmless word makes it the program's previous word; the answer does not matter.
void ExternalProgram::ClearPreviousWord() const { Send(XSP_VERIFY, {"a"}); }

bool ExternalProgram::AddUserWord(std::string_view word) const {
  // Any answer counts as success here, whereas the next two methods also look at its value.
  return Send(XSP_ADD_USER_WORD, {std::string(word)}).has_value();
}

bool ExternalProgram::SkipAll(std::string_view word) const {
  const auto answer = Send(XSP_SKIP_ALL, {std::string(word)});
  return answer && std::ranges::count(XSP_SKIP_ACCEPTED, answer->value) > 0;
}

bool ExternalProgram::ReplaceAll(std::string_view word, std::string_view replacement) const {
  const auto answer = Send(XSP_REPLACE_ALL, {std::string(word), std::string(replacement)});
  return answer && answer->value == 0;
}

std::optional<platform::Answer> ExternalProgram::Send(XspMessage number,
                                                      std::vector<std::string> texts,
                                                      uint16_t wparam) const {
  // A message that fails leaves window_known_ set, so the next call tries again.
  if (!window_known_) return std::nullopt;
  auto answer = platform::SendMessage(XSP_WINDOW_CLASS, {number, wparam, std::move(texts)});
  return answer.ok() ? std::optional(*std::move(answer)) : std::nullopt;
}

}  // namespace qx::spell
