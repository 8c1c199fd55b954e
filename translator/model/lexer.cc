/*
 * Cuts the text of a model into tokens in three layers. TakeByte delivers bytes, XlReadRawToken
 * groups them into words and separators, and ReadSignificantToken drops blanks and remarks and
 * joins strings. XlNextModelToken stands on top, adding the one token that can be pushed back and
 * the line count used in error messages.
 */
#include "translator/model/lexer.h"

#include <algorithm>
#include <utility>

#include "platform/ascii.h"
#include "translator/base/text.h"

namespace qx::translator {
namespace {

constexpr size_t kMaxTokenLength = kTextBufferSize - 1;

bool IsSeparator(char byte) {
  constexpr std::string_view kSeparators = "()!,\"' \t\r\n";
  return kSeparators.find(byte) != std::string_view::npos;
}

bool IsNumber(std::string_view word) {
  // A lone "-" is no number, because nothing is left after the sign.
  if (word.starts_with('-')) word.remove_prefix(1);
  return !word.empty() && std::ranges::all_of(word, IsAsciiDigit);
}

bool EndsLine(ModelCode code) { return IsLineBreak(code) || code == ModelCode::kEndOfFile; }

}  // namespace

ModelToken ModelLexer::XlNextModelToken() {
  ModelToken token =
      pushed_back_ ? *std::exchange(pushed_back_, std::nullopt) : ReadSignificantToken();
  if (token.code == ModelCode::kLineFeed) ++line_feeds_;
  return token;
}

void ModelLexer::XlUngetToken(ModelToken token) {
  // Undoes the count made when the token was handed out. It is counted again on the next read, so
  // peeking at a line feed leaves the line number unchanged.
  if (token.code == ModelCode::kLineFeed) --line_feeds_;
  pushed_back_ = std::move(token);
}

ModelCode ModelLexer::PeekCode() {
  XlUngetToken(XlNextModelToken());
  return pushed_back_->code;
}

std::optional<ModelToken> ModelLexer::XlExpectCode(ModelCode code) {
  if (PeekCode() != code) return std::nullopt;
  return XlNextModelToken();
}

bool ModelLexer::XlSkipToLineEnd() {
  bool at_line_end = true;
  while (!EndsLine(XlNextModelToken().code)) at_line_end = false;
  return at_line_end;
}

bool ModelLexer::Fail(Message message, FormatValues values) {
  if (!failed_) reporter_.XlModelError(line_feeds_, message, values);
  return false;
}

void ModelLexer::FailInText(Message message) {
  Fail(message);
  // Set only after the report, since Fail is silent once this is true.
  failed_ = true;
}

std::optional<char> ModelLexer::TakeByte() {
  // A zero byte counts as a read error. The rest of the text is dropped, so reading ends here.
  if (unread_.starts_with('\0')) {
    FailInText(Message::kReadError);
    unread_ = {};
  }
  if (unread_.empty()) return std::nullopt;
  if (unread_.starts_with("\r\n")) unread_.remove_prefix(1);
  const char byte = unread_.front();
  unread_.remove_prefix(1);
  return byte;
}

ModelToken ModelLexer::XlReadRawToken() {
  std::string text;
  while (const std::optional<char> byte = TakeByte()) {
    text += *byte;
    // Looks one byte ahead so that a separator stays unread and becomes a token of its own: "ab,c"
    // gives "ab", "," and "c".
    const bool separator_follows = !unread_.empty() && IsSeparator(unread_.front());
    if (IsSeparator(*byte) || separator_follows || text.size() == kMaxTokenLength) break;
  }
  return {.code = ModelCodeOf(text), .text = text};
}

ModelToken ModelLexer::ReadSignificantToken() {
  while (true) {
    ModelToken token = XlReadRawToken();
    switch (token.code) {
      case ModelCode::kBlank:
      case ModelCode::kTab:
        break;
      case ModelCode::kSlashes:  // Unlike "!", this remark takes its line end with it.
        // SkipRemark reads raw tokens, which XlNextModelToken does not see, so the line feed it
        // swallows must be counted here.
        if (SkipRemark().code == ModelCode::kLineFeed) ++line_feeds_;
        break;
      case ModelCode::kRemark:
        // The line end goes to the caller as the next token, and XlNextModelToken counts it.
        return SkipRemark();
      case ModelCode::kDoubleQuote:
        return ReadString();
      default:
        if (IsNumber(token.text)) token.code = ModelCode::kNumber;
        return token;
    }
  }
}

// Gives the token that ends the line.
ModelToken ModelLexer::SkipRemark() {
  ModelToken token = XlReadRawToken();
  while (!EndsLine(token.code)) token = XlReadRawToken();
  return token;
}

ModelToken ModelLexer::ReadString() {
  std::string text;
  while (true) {
    const ModelToken piece = XlReadRawToken();
    if (EndsLine(piece.code)) {
      FailInText(Message::kUnclosedQuote);
      break;
    }
    if (piece.code == ModelCode::kDoubleQuote) {
      // A quote after a backslash belongs to the string and takes the backslash's place: a\"b
      // between quotes reads as a"b.
      if (!text.ends_with('\\')) break;
      text.pop_back();
    }
    text += piece.text;
  }
  return {.code = ModelCode::kString, .text = std::string(CutToFit(text, kMaxTokenLength))};
}

}  // namespace qx::translator
