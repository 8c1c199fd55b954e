/*
 * Picks small pieces out of texts by scanning string views: the options of a database, an embedded
 * native statement and the name of a qualifier. The option parser looks from one exclamation mark
 * to the next and gives up on the first option it cannot read. The statement parser splits the
 * text into pieces, so that keywords are matched as whole words and never inside quotes.
 */
#include "informix/texts.h"

#include <algorithm>

#include "platform/ascii.h"

namespace qx::informix {
namespace {

constexpr size_t kNone = std::string_view::npos;
constexpr int kMaxOptions = 2;

// Indexed by field code. Units from YEAR to SECOND have the even codes 0 to 10, and the fractions
// follow without gaps as 11 to 15.
constexpr std::string_view kFieldNames[] = {"YEAR",        "",
                                            "MONTH",       "",
                                            "DAY",         "",
                                            "HOUR",        "",
                                            "MINUTE",      "",
                                            "SECOND",      "FRACTION(1)",
                                            "FRACTION(2)", "FRACTION(3)",
                                            "FRACTION(4)", "FRACTION(5)"};

std::optional<std::string_view> IfxParseLogPath(std::string_view option) {
  const size_t open = option.find('"');
  const size_t close = open == kNone ? kNone : option.find('"', open + 1);
  if (close == kNone) return std::nullopt;
  return option.substr(open + 1, close - open - 1);
}

bool IsWordCharacter(char c) {
  // Bytes outside ASCII count as part of a word, so a multibyte character does not break one up.
  return IsAsciiAlnum(c) || !IsAscii(c) || std::string_view("_$#@.").find(c) != kNone;
}

// Takes a word, a quoted text or one other character from the front.
std::string_view TakePiece(std::string_view& text) {
  size_t length = 1;
  if (text.front() == '\'' || text.front() == '"') {
    // A quoted piece includes both quotes: 'a' has its second quote at 2, which gives length 3.
    // Without a closing quote, the piece is all the rest. The text must not be empty.
    length = std::min(text.find(text.front(), 1), text.size() - 1) + 1;
  } else if (IsWordCharacter(text.front())) {
    length = std::ranges::find_if_not(text, IsWordCharacter) - text.begin();
  }
  const std::string_view piece = text.substr(0, length);
  text.remove_prefix(length);
  return piece;
}

std::string FirstConstantIn(std::string_view text) {
  std::string constant;
  for (size_t i = std::min(text.find('\''), text.size()) + 1; i < text.size(); ++i) {
    // A doubled quote stands for one, so 'it''s' yields it's. The increment steps onto the
    // character after the quote, which is either the second quote to keep or the sign that the
    // constant is over.
    if (text[i] == '\'' && !text.substr(++i).starts_with('\'')) break;
    constant += text[i];
  }
  return constant;
}

}  // namespace

std::optional<DatabaseOptions> IfxParseDatabaseOptions(std::string_view text) {
  DatabaseOptions options;
  for (int taken = 0; taken < kMaxOptions && text.find('!') != kNone; ++taken) {
    text.remove_prefix(text.find('!') + 1);
    // The option itself stays in the text, and the next round skips it by searching for the next
    // exclamation mark.
    const std::string_view option = text.substr(0, text.find_first_of("! "));
    if (StartsWithIgnoringCase(option, "ANSI")) {
      options.ansi = true;
      continue;
    }
    const std::optional<std::string_view> path = IfxParseLogPath(option);
    // LOG needs a pair of quotes, but they may be empty: LOG"" asks for a log without naming its
    // file.
    if (!StartsWithIgnoringCase(option, "LOG") || !path) return std::nullopt;
    options.log = true;
    options.log_path = *path;
  }
  return options;
}

std::optional<std::string> IfxExtractNativeSql(std::string_view statement) {
  bool in_condition = false;
  while (!statement.empty()) {
    const std::string_view piece = TakePiece(statement);
    in_condition = in_condition || EqualsIgnoringCase(piece, "WHERE");
    // The parenthesis must follow SQL directly, without a blank. Requiring WHERE first keeps an
    // earlier SQL( from matching.
    if (in_condition && EqualsIgnoringCase(piece, "SQL") && statement.starts_with('(')) {
      return FirstConstantIn(statement);
    }
  }
  return std::nullopt;
}

std::string IfxQualifierText(int first_field, int last_field) {
  return std::string(kFieldNames[first_field]) + " TO " + std::string(kFieldNames[last_field]);
}

}  // namespace qx::informix
