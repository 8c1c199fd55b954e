// Splits the text of a model into tokens, and knows which line it has come to.

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "translator/base/reporter.h"
#include "translator/model/model_tokens.h"

namespace qx::translator {

constexpr bool IsLineBreak(ModelCode code) {
  return code == ModelCode::kLineFeed || code == ModelCode::kCarriageReturn;
}

class ModelLexer {
 public:
  ModelLexer(std::string_view text, Reporter& reporter) : unread_(text), reporter_(reporter) {}

  // The next token that is no blank and no remark. At the end it is ModelCode::kEndOfFile for ever.
  ModelToken XlNextModelToken();

  // Only one token can be waiting.
  void XlUngetToken(ModelToken token);

  // The code of the next token, which stays unread.
  ModelCode PeekCode();

  // Takes the next token if it has this code.
  std::optional<ModelToken> XlExpectCode(ModelCode code);

  // Reads past the end of the line. Gives false if there were other tokens before it.
  bool XlSkipToLineEnd();

  // Reports an error at the current line, and gives false for the caller to pass on.
  bool Fail(Message message, FormatValues values = {});

  // The lexer itself has reported an error. What the parser finds after that only follows from it,
  // so Fail keeps quiet.
  bool failed() const { return failed_; }

 private:
  // Nothing at the end of the text. CR LF reads as one line feed.
  std::optional<char> TakeByte();

  ModelToken XlReadRawToken();
  ModelToken ReadSignificantToken();
  ModelToken ReadString();
  ModelToken SkipRemark();
  void FailInText(Message message);

  std::string_view unread_;
  Reporter& reporter_;
  std::optional<ModelToken> pushed_back_;
  int line_feeds_ = 0;
  bool failed_ = false;
};

}  // namespace qx::translator
