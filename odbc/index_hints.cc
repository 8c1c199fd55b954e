/*
 * Understands three text commands that choose or drop a dBASE index, and remembers at most one
 * index for a table. Run recognizes the command and passes the rest to Add or Remove, which
 * consume it word by word from the front through the Take helpers. Find then gives the hint for a
 * table name to the SQL generator. Keywords and table names are compared without regard to case.
 */
#include "odbc/index_hints.h"

#include <algorithm>

#include "platform/ascii.h"

namespace qx::odbc {
namespace {

constexpr std::string_view kSetOrder = "set order to";
constexpr std::string_view kSetIndex = "set index to";
// Ends in a blank, unlike the other two, for which Run skips one character more.
constexpr std::string_view kCloseIndex = "close index ";
constexpr std::string_view kPathSigns = "\\:";
constexpr size_t kLongestFileName = 8;

// The count may be npos, as when a search found nothing; the text is then emptied.
void Skip(std::string_view& text, size_t count) {
  text.remove_prefix(std::min(count, text.size()));
}

void SkipBlanks(std::string_view& text) { Skip(text, text.find_first_not_of(' ')); }

// Expects no leading blank, which would give an empty word. "tag CUST table ORDERS" gives "tag"
// and leaves "CUST table ORDERS".
std::string_view TakeWord(std::string_view& text) {
  const std::string_view word = text.substr(0, text.find(' '));
  Skip(text, word.size());
  SkipBlanks(text);
  return word;
}

// Removes "KEYWORD WORD" from the start of `text` and gives the word, or else an empty one.
std::string_view TakeArgument(std::string_view& text, std::string_view keyword) {
  // The first word is consumed even if it is not the keyword, so the text cannot be tried again
  // with another.
  return EqualsIgnoringCase(TakeWord(text), keyword) ? TakeWord(text) : "";
}

// A file's name without its directory and its extension.
std::string_view StemOf(std::string_view path) {
  const size_t sign = path.find_last_of(kPathSigns);
  if (sign != std::string_view::npos) path.remove_prefix(sign + 1);
  return path.substr(0, path.find('.'));
}

// Gives no table if the word is missing, holds a path or has a stem of more than 8 characters;
// "orders.dbf" gives "orders".
std::optional<std::string_view> TakeTable(std::string_view& text) {
  const std::string_view word = TakeArgument(text, "table");
  if (word.empty() || word.find_first_of(kPathSigns) != std::string_view::npos ||
      StemOf(word).size() > kLongestFileName) {
    return std::nullopt;
  }
  return StemOf(word);
}

}  // namespace

IndexHints::Outcome IndexHints::Run(std::string_view command) {
  const auto outcome = [](bool done) { return done ? Outcome::kDone : Outcome::kRefused; };
  SkipBlanks(command);
  if (StartsWithIgnoringCase(command, kCloseIndex)) {
    return outcome(Remove(command.substr(kCloseIndex.size())));
  }
  const bool by_tag = StartsWithIgnoringCase(command, kSetOrder);
  if (!by_tag && !StartsWithIgnoringCase(command, kSetIndex)) return Outcome::kOtherCommand;
  Skip(command, (by_tag ? kSetOrder : kSetIndex).size() + 1);
  return outcome(Add(by_tag ? Kind::kIndexTag : Kind::kIndexFile, command));
}

std::optional<sqlgen::OdbTableHint> IndexHints::Find(std::string_view table) const {
  for (const Hint& hint : hints_) {
    if (EqualsIgnoringCase(hint.table, table)) return sqlgen::OdbTableHint{hint.index, hint.kind};
  }
  return std::nullopt;
}

// The index must be taken before the table, since both come off the same text. It keeps its
// directory and extension, while the table is reduced to its stem.
bool IndexHints::Add(Kind kind, std::string_view arguments) {
  const std::string_view index = TakeArgument(arguments, kind == Kind::kIndexTag ? "tag" : "file");
  const std::optional<std::string_view> table = TakeTable(arguments);
  if (index.empty() || StemOf(index).size() > kLongestFileName || !table || Find(*table)) {
    return false;
  }
  // The strings are given the vector's allocator explicitly, or their text would come from the
  // default memory resource.
  hints_.push_back({std::pmr::string(*table, hints_.get_allocator()),
                    std::pmr::string(index, hints_.get_allocator()), kind});
  return true;
}

bool IndexHints::Remove(std::string_view arguments) {
  const std::optional<std::string_view> table = TakeTable(arguments);
  const auto is_for_table = [&](const Hint& hint) {
    return EqualsIgnoringCase(hint.table, *table);
  };
  // Testing `table` first keeps the lambda from reading an empty optional.
  return table && std::erase_if(hints_, is_for_table) > 0;
}

}  // namespace qx::odbc
