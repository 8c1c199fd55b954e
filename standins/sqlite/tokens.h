// SQL as tokens, so that a stand-in can rewrite its dialect into SQLite's without mistaking the
// contents of a text for a keyword.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qx::sqlite {

struct Token {
  enum class Kind {
    kWord,          // A keyword or a name: letters, digits, _ $ # @ and bytes from 0x80.
    kNumber,        // Hexadecimal ones too.
    kText,          // In single quotes.
    kDoubleQuoted,  // A name or a text, as the dialect has it.
    kSign,
  };

  // Whether this is the given word, in any case, or sign.
  bool Is(std::string_view word_or_sign) const;

  // Without its quotes, and with doubled ones single again.
  std::string Unquoted() const;

  Kind kind;
  std::string text;  // As written, quotes included.
};

// Drops blanks and comments. A quote that is never closed throws a syntax Error.
std::vector<Token> Tokenize(std::string_view sql);

// The tokens as SQL again, with blanks between them.
std::string Join(std::span<const Token> tokens);

// The first token from `start` on that Is `word_or_sign` outside any parentheses opened after
// `start`; or the number of tokens. From just inside a parenthesis, ")" finds its partner.
size_t Find(std::span<const Token> tokens, std::string_view word_or_sign, size_t start = 0);

// The runs of tokens between the separators that stand outside parentheses.
std::vector<std::span<const Token>> Split(std::span<const Token> tokens,
                                          std::string_view separator);

// A text constant, or with '"' a name, that stands for exactly `text`.
std::string Quote(std::string_view text, char quote = '\'');

}  // namespace qx::sqlite
