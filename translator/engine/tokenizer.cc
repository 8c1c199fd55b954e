#include "translator/engine/tokenizer.h"

#include <limits>

#include "platform/ascii.h"
#include "translator/base/text.h"

namespace qx::translator {
namespace {

constexpr std::string_view kEnter = "~";
constexpr int kMaxRepeatDigits = 10;

// A character in half pitch and lower case, or 0 if that is not a single byte.
char FoldedByte(std::string_view character) {
  if (character.size() == 1 && IsAscii(character.front())) return AsciiLower(character.front());
  const std::string folded = XlFoldString(character);
  return folded.size() == 1 ? folded.front() : '\0';
}

bool IsBlank(std::string_view character) {
  const char folded = FoldedByte(character);
  return folded != '\0' && !IsAsciiAlnum(folded) && XlIsSpace({&folded, 1});
}

// Empty at the end of the cell.
std::string XlTakeChar(TranslationContext& ctx) {
  CellState& cell = ctx.cell;
  bool& pending_enter = ctx.translation.pending_enter;
  std::string character(FirstCharacter(cell.incoming.empty() ? cell.unread : cell.incoming));
  if (pending_enter && character != kEnter) {
    pending_enter = false;
    character = kEnter;
  } else if (!cell.incoming.empty()) {
    cell.incoming.erase(0, character.size());
  } else if (!character.empty()) {
    cell.unread.remove_prefix(character.size());
    cell.replacements = 0;
    pending_enter = false;
  }
  cell.last_read_was_enter = character == kEnter;
  return character;
}

// Adds to the token's text as far as the closing brace. Gives false if there is none.
bool CollectBracedText(TranslationContext& ctx, MacroToken& token) {
  bool quoted = false;
  bool in_argument = false;
  for (std::string character = XlTakeChar(ctx); !character.empty(); character = XlTakeChar(ctx)) {
    token.text += character;
    if (in_argument) token.argument += character;
    const char folded = FoldedByte(character);
    if (folded == '"') quoted = !quoted;
    if (quoted) continue;
    if (folded == '}') return true;
    in_argument = in_argument || IsBlank(character);
  }
  return false;
}

struct KeywordMatch {
  size_t row = 0;
  std::string_view operand;  // What follows the blank after the keyword, if that is not "}".
};

// The first row whose text begins `words` and is followed there by a blank or the closing brace.
// A model may put blanks into a keyword, so more than the first word is tried.
std::optional<KeywordMatch> MatchKeyword(const KeywordIndex& index, std::string_view words) {
  std::optional<KeywordMatch> best;
  std::string_view rest = words;
  for (size_t length = 0; length <= index.longest_text() && !rest.empty(); ++length) {
    const std::string_view before = words.substr(0, words.size() - rest.size());
    const std::string_view next = TakeCharacter(rest);
    const bool blank = IsBlank(next);
    if (!blank && FoldedByte(next) != '}') continue;
    const std::optional<size_t> row = index.FindRow(before);
    if (row && (!best || *row < best->row)) best = {*row, blank ? rest : std::string_view()};
  }
  return best;
}

int16_t RepeatCount(std::string_view operand) {
  uint16_t count = 0;
  for (int digits = 0; digits < kMaxRepeatDigits; ++digits) {
    const char digit = FoldedByte(TakeCharacter(operand));
    if (!IsAsciiDigit(digit)) break;
    count = static_cast<uint16_t>(count * 10 + (digit - '0'));
  }
  if (count == 0 || count > std::numeric_limits<int16_t>::max()) return 1;
  return static_cast<int16_t>(count);
}

// The character of {alt f} or {alt "f"}.
std::optional<std::string> AltCharacter(std::string_view operand) {
  std::string_view character = TakeCharacter(operand);
  const bool quoted = FoldedByte(character) == '"';
  if (quoted) character = TakeCharacter(operand);
  if (FoldedByte(FirstCharacter(operand)) != (quoted ? '"' : '}')) return std::nullopt;
  return std::string(character);
}

// The token comes in holding its opening brace. If that is never closed, it stays plain text.
void XlReadBraceToken(TranslationContext& ctx, MacroToken& token) {
  const size_t brace_size = token.text.size();
  if (!CollectBracedText(ctx, token)) return;
  token.token_class = TokenClass::kUnknownCmd;
  const std::optional<KeywordMatch> match =
      MatchKeyword(ctx.translation.keywords, std::string_view(token.text).substr(brace_size));
  if (!match) return;

  const KeywordRow& row = KeywordTable::rows()[match->row];
  token.token_class = row.token_class;
  token.code = row.code;
  if (token.IsOfClass(TokenClass::kCmd, TokenClass::kDirection)) {
    token.repeat = RepeatCount(match->operand);
  } else if (token.Is(KeyCode::kMenuKey)) {
    if (const std::optional<std::string> character = AltCharacter(match->operand)) {
      token = {.alt_mark = true,
               .from_incoming = token.from_incoming,
               .key = FoldedByte(*character),
               .text = *character};
    }
  }
}

// Gives their class and code to the characters that mean more than themselves.
void XlMatchLiteral(MacroToken& token) {
  struct Literal {
    char character;
    KeyCode code;
    TokenClass token_class;
  };
  static constexpr Literal kLiterals[] = {
      {' ', KeyCode::kSpace, TokenClass::kSpecial},
      {'~', KeyCode::kEnter, TokenClass::kSpecial},
      {'.', KeyCode::kPoint, TokenClass::kSpecial},
      {'}', KeyCode::kCloseBrace, TokenClass::kCmd},
  };
  for (const Literal& literal : kLiterals) {
    if (literal.character != token.key) continue;
    token.code = literal.code;
    token.token_class = literal.token_class;
  }
}

bool TakesText(Mode mode) {
  return mode == Mode::kEdit || mode == Mode::kLabel || mode == Mode::kFiles;
}

}  // namespace

std::optional<MacroToken> XlNextToken(TranslationContext& ctx) {
  MacroToken token{.from_incoming = !ctx.cell.incoming.empty()};
  token.text = XlTakeChar(ctx);
  if (token.text.empty()) return std::nullopt;
  token.key = FoldedByte(token.text);
  if (token.key == '{') {
    XlReadBraceToken(ctx, token);
  } else if (token.key != '\0') {
    XlMatchLiteral(token);
  } else if (!TakesText(ctx.mode)) {
    token.token_class = TokenClass::kLmbcs;
    token.code = KeyCode::kLmbcs;
  }
  return token;
}

std::string KeywordText(const KeywordTable& keywords, KeyCode code, int repeat) {
  if (repeat > 1) return CountedKeywordText(keywords, code, repeat);
  return Format("{%s}", {keywords.TextOf(code).value_or("")});
}

std::string CountedKeywordText(const KeywordTable& keywords, KeyCode code, int repeat) {
  return Format("{%s %d}", {keywords.TextOf(code).value_or(""), repeat});
}

std::string AltKeyText(std::string_view character) { return Format("{ALT \"%s\"}", {character}); }

std::string XlTokenText(const KeywordTable& keywords, const MacroToken& token) {
  if (token.partly_spent) return KeywordText(keywords, token.code, token.repeat);
  return token.alt_mark ? AltKeyText(token.text) : token.text;
}

}  // namespace qx::translator
