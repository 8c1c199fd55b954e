/*
 * Gathers what a Reporter sends out: log bytes are joined in `log`, box texts go to `boxes`, and
 * questions are answered from `answers`.
 */
#include "tests/translator/common/recording.h"

namespace qx::test {

using translator::Button;

Recording::Recording() {
  // The stream holds `this`, so a Recording must stay at its address while its reporter is in use.
  reporter.SetLogStream([this](std::string_view bytes) { log += bytes; });
}

Button Recording::XlMessageBox(const translator::BoxRequest& request) {
  boxes.push_back(request.text);
  // Boxes without a choice use up no answer.
  if (request.buttons != translator::ButtonSet::kYesNo) return Button::kOk;
  if (answers.empty()) return Button::kYes;
  const Button answer = answers.front();
  answers.pop_front();
  return answer;
}

std::vector<std::string> Recording::LogLines() const { return SplitLog(log); }

std::vector<std::string> SplitLog(std::string_view log) {
  constexpr std::string_view kLineEnd = "\r\n";
  std::vector<std::string> lines;
  while (!log.empty()) {
    const size_t length = log.find(kLineEnd);
    lines.emplace_back(log.substr(0, length));
    // A rest without a line end is still a line, but a final CR LF adds no empty one: "a\r\nb\r\n"
    // gives "a" and "b".
    if (length == std::string_view::npos) break;
    log.remove_prefix(length + kLineEnd.size());
  }
  return lines;
}

}  // namespace qx::test
