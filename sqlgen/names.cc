#include "sqlgen/names.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/ascii.h"
#include "platform/lmbcs.h"

namespace qx::sqlgen {
namespace {

constexpr bool IsControl(char32_t c) { return c < U' ' || (c >= U'\x7F' && c <= U'\x9F'); }

// Among the characters that LMBCS holds, the blanks and signs above ASCII lie in these ranges.
constexpr bool IsLetterAboveAscii(char32_t c) {
  if (c < U'À') return c == U'ª' || c == U'µ' || c == U'º';
  return c != U'×' && c != U'÷' && (c < U'\u2000' || c > U'\u3004');
}

constexpr bool IsNameCharacter(char32_t c, bool hash_and_at) {
  if (c > U'\x7F') return IsLetterAboveAscii(c);
  if (c == U'#' || c == U'@') return hash_and_at;
  return IsAsciiAlnum(static_cast<char>(c)) || c == U'_' || c == U'$';
}

// Nothing when a character is cut, unknown or a control.
std::optional<std::u32string> Decode(std::string_view name, uint8_t lmbcs_group) {
  std::u32string characters;
  while (!name.empty()) {
    const auto code = platform::TakeLmbcs(name, lmbcs_group);
    const auto character = code ? platform::LmbcsToUnicode(*code) : std::nullopt;
    if (!character || IsControl(*character)) return std::nullopt;
    characters.push_back(*character);
  }
  return characters;
}

// Where no word has begun, PostgreSQL takes $$ or $tag$ for a quote. It would run on to the same
// signs in a value, and the rest of that value would be SQL.
bool OpensDollarQuote(std::u32string_view part) {
  while (!part.empty()) {
    const std::u32string_view piece = part.substr(0, part.find_first_of(U"#@"));
    const bool is_word = piece.find_first_of(U"$0123456789") != 0;
    if (!is_word && std::ranges::count(piece, U'$') > 1) return true;
    part.remove_prefix(std::min(piece.size() + 1, part.size()));
  }
  return false;
}

constexpr std::u32string_view kAnySource[] = {
    U"CURRENT",      U"CURRENT_CATALOG",   U"CURRENT_DATE",   U"CURRENT_ROLE", U"CURRENT_SCHEMA",
    U"CURRENT_TIME", U"CURRENT_TIMESTAMP", U"CURRENT_USER",   U"DBSERVERNAME", U"DEFAULT",
    U"FALSE",        U"LOCALTIME",         U"LOCALTIMESTAMP", U"NULL",         U"SESSION_USER",
    U"SITENAME",     U"SYSTEM_USER",       U"TODAY",          U"TRUE",         U"USER",
    U"UTC_DATE",     U"UTC_TIME",          U"UTC_TIMESTAMP",
};
constexpr std::u32string_view kPostgres[] = {
    U"CURRENT_CATALOG", U"CURRENT_DATE",      U"CURRENT_ROLE",   U"CURRENT_SCHEMA",
    U"CURRENT_TIME",    U"CURRENT_TIMESTAMP", U"CURRENT_USER",   U"DEFAULT",
    U"FALSE",           U"LOCALTIME",         U"LOCALTIMESTAMP", U"NULL",
    U"SESSION_USER",    U"SYSTEM_USER",       U"TRUE",           U"USER",
};
constexpr std::u32string_view kMariaDb[] = {
    U"CURRENT_DATE", U"CURRENT_ROLE", U"CURRENT_TIME", U"CURRENT_TIMESTAMP", U"CURRENT_USER",
    U"DEFAULT",      U"FALSE",        U"LOCALTIME",    U"LOCALTIMESTAMP",    U"NULL",
    U"TRUE",         U"UTC_DATE",     U"UTC_TIME",     U"UTC_TIMESTAMP",
};
constexpr std::u32string_view kSqlite[] = {
    U"CURRENT_DATE", U"CURRENT_TIME", U"CURRENT_TIMESTAMP", U"FALSE", U"NULL", U"TRUE",
};

bool IsValueWord(std::u32string_view part, std::span<const std::u32string_view> words) {
  std::u32string upper(part);
  for (char32_t& c : upper) {
    if (c >= U'a' && c <= U'z') c -= U'a' - U'A';
  }
  return std::ranges::find(words, upper) != words.end();
}

// A number, such as 1, 1e5 or 0x41, where a name was meant.
bool BeginsWithDigit(std::u32string_view part) {
  return !part.empty() && part.front() >= U'0' && part.front() <= U'9';
}

// The length of the well-formed part that `name` begins with.
// A part after a point is read as a name, or refused, wherever a value word stands for a value.
size_t PartLength(std::u32string_view name, QuotedNames quoted, const NameRules& rules,
                  bool first) {
  if (quoted == QuotedNames::kAllowed && name.starts_with(U'"')) {
    const size_t closing = name.find(U'"', 1);
    return closing == std::u32string_view::npos ? 0 : closing + 1;
  }
  const std::u32string_view part(name.begin(), std::ranges::find_if_not(name, [&](char32_t c) {
                                   return IsNameCharacter(c, rules.hash_and_at_in_names);
                                 }));
  if (BeginsWithDigit(part) || OpensDollarQuote(part)) return 0;
  if (first && IsValueWord(part, rules.value_words)) return 0;
  return part.size();
}

}  // namespace

// PostgreSQL reads # and @ as operators, MariaDB # as the start of a comment, and SQLite both as
// the start of a variable.
constexpr NameRules kAnySourcesNames = {.value_words = kAnySource};
constexpr NameRules kPostgresNames = {.value_words = kPostgres, .hash_and_at_in_names = false};
constexpr NameRules kMariaDbNames = {.value_words = kMariaDb, .hash_and_at_in_names = false};
constexpr NameRules kSqliteNames = {.value_words = kSqlite, .hash_and_at_in_names = false};

bool IsSqlName(std::string_view name, uint8_t lmbcs_group, QuotedNames quoted,
               const NameRules& rules) {
  const std::optional<std::u32string> characters = Decode(name, lmbcs_group);
  if (!characters) return false;
  for (std::u32string_view rest = *characters;; rest.remove_prefix(1)) {
    const bool first = rest.size() == characters->size();
    rest.remove_prefix(PartLength(rest, quoted, rules, first));
    if (rest.empty()) return true;
    if (rest.front() != U'.') return false;
  }
}

std::string RequoteName(std::string_view native, char quote) {
  std::string name;
  bool is_quoted = false;
  for (const char c : native) {
    if (c == '"') {
      is_quoted = !is_quoted;
      name += quote;
    } else {
      name.append(is_quoted && c == quote ? 2 : 1, c);
    }
  }
  return name;
}

}  // namespace qx::sqlgen
