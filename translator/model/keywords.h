// The keywords of the old macro language. Their names, codes and classes are fixed; how macros
// spell them is up to the product model.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace qx::translator {

enum class TokenClass : uint8_t {
  kKey,      // A typed character.
  kSpecial,  // The blank, "~", "." and the menu key.
  kCmd,
  kDirection,
  kFlow,
  kOther,
  kUnknownCmd,  // A braced word that is no keyword: a subroutine call.
  kLmbcs,       // A multi-byte character where no text is being typed.
};

// Every keyword has a code, which its synonyms share. These are the ones with a meaning of their
// own to the engine.
enum class KeyCode : uint8_t {
  kSpace = 0,
  kEnter = 1,
  kMenuKey = 2,
  kPoint = 5,
  kLmbcs = 7,
  kCloseBrace = 11,
  kEdit = 12,
  kName = 13,
  kWindow = 16,
  kEsc = 21,
  kBackspace = 23,
  kDel = 25,
  kIns = 27,
  kClearEntry = 30,
  kDown = 33,
  kUp = 35,
  kLeft = 37,
  kRight = 39,
  kHome = 41,
  kEnd = 42,
  kTab = 64,
  kBacktab = 65,
  kBranch = 66,
  kDispatch = 67,
  kFor = 68,
  kMenuBranch = 70,
  kMenuCall = 71,
  kIf = 73,
  kQuit = 74,
  kReturn = 76,
  kMenuCreate = 163,
  kMenuInsert = 164,
  kNone = 0xFF,
};

struct KeywordRow {
  KeyCode code = KeyCode::kNone;
  TokenClass token_class = TokenClass::kKey;
  std::string_view name;
};

inline constexpr size_t kKeywordCount = 160;

struct KeywordTable {
  static std::span<const KeywordRow, kKeywordCount> rows();

  // The row that a "key" statement means, whatever the case and pitch of `name`.
  static std::optional<size_t> RowNamed(std::string_view name);

  // The spelling of the first keyword with this code, without braces. Nothing for the code of a
  // character.
  std::optional<std::string_view> TextOf(KeyCode code) const;

  std::array<std::string, kKeywordCount> texts;  // By row, in lower case.
};

}  // namespace qx::translator
