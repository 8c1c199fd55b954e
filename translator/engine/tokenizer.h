// Splits a macro into tokens: typed characters, "~" for Enter, and words in braces.

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "translator/engine/context.h"
#include "translator/model/keywords.h"

namespace qx::translator {

struct MacroToken {
  bool Is(auto... codes) const { return ((code == codes) || ...); }
  bool IsOfClass(auto... classes) const { return ((token_class == classes) || ...); }
  bool IsCharacter() const { return IsOfClass(TokenClass::kKey, TokenClass::kLmbcs); }

  // Counts one repeat as done, and asks to be interpreted again for the others.
  void SpendRepeat() {
    --repeat;
    again = true;
    partly_spent = true;
  }

  TokenClass token_class = TokenClass::kKey;
  KeyCode code = KeyCode::kNone;
  int16_t repeat = 1;
  bool alt_mark = false;  // A character that is typed with the menu key, as in {alt "f"}.
  bool from_incoming = false;
  bool again = false;
  bool partly_spent = false;  // So `text` no longer gives its repeat count.
  char key = '\0';            // What a character selects in a menu, or 0 if nothing can answer it.
  std::string text;
  std::string argument;  // What follows the first blank in braces, with the closing brace.
};

// The next token of the cell's `incoming` keys or else of its text. Nothing at the end of both.
std::optional<MacroToken> XlNextToken(TranslationContext& ctx);

// A keyword as the model spells it: "{down}", or "{down 3}" for more than one repeat.
std::string KeywordText(const KeywordTable& keywords, KeyCode code, int repeat = 1);
// The keyword in braces with its repeat count, even a count of 1.
std::string CountedKeywordText(const KeywordTable& keywords, KeyCode code, int repeat);

// A character as it is written when typed with the menu key.
std::string AltKeyText(std::string_view character);

// What is left of a token, as macro text.
std::string XlTokenText(const KeywordTable& keywords, const MacroToken& token);

}  // namespace qx::translator
