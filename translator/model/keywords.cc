/*
 * Builds the fixed keyword table at compile time from lists of names, and answers lookups in it. A
 * row's position is what ties things together: it gives the code of a keyword, and it is also the
 * index of the model's spelling in KeywordTable::texts. Moving, adding or removing a name
 * therefore shifts the codes and rows of those after it.
 */
#include "translator/model/keywords.h"

#include <algorithm>

#include "translator/base/text.h"

namespace qx::translator {
namespace {

struct KeywordsOfClass {
  TokenClass token_class;
  std::string_view names;  // Each ends in a blank. "=" marks a synonym of the one before.
};

// The order is that of a compiled model.
constexpr KeywordsOfClass kKeywords[] = {
    {TokenClass::kSpecial, "alt =mb =menubar "},
    {TokenClass::kCmd,
     "edit name abs goto window query table calc graph esc =escape bs =backspace del =delete "
     "ins =insert zoom clearentry =ce system "},
    {TokenClass::kDirection,
     "down =d up =u left =l right =r home end pgup pgdn bigleft bigright file firstcell =fc "
     "firstfile =ff lastcell =lc lastfile =lf nextfile =nf nextsheet =ns prevfile =pf "
     "prevsheet =ps tab backtab "},
    {TokenClass::kFlow,
     "branch dispatch for onerror menubranch menucall forbreak if quit restart return app1 "
     "app2 app3 app4 addin break "},
    {TokenClass::kOther,
     "beep indicate paneloff panelon windowson windowsoff ? breakoff breakon getlabel "
     "getnumber look wait define blank contents let put recalc recalccol close filesize getpos "
     "open read readln setpos write writeln get appendbelow appendright bordersoff borderson "
     "form frameoff frameon graphoff graphon anchor app-adjust app-state dde-advise dde-close "
     "dde-execute dde-open dde-poke dde-request dde-unadvise dde-use edit-clear edit-copy "
     "edit-copy-graph edit-cut edit-paste edit-paste-link formbreak help ifkey launch "
     "link-assign link-create link-deactivate link-delete link-remove link-table link-update "
     "rollback window-adjust window-select window-state menu ~ commit alert choosefile "
     "chooseitem choosemany chooseone dialog menucreate menuinsert menureset wgetformula "
     "wgetlabel wgetnumber "},
};

// A keyword's code is its place in the order, counted from here. Lower codes are for characters.
constexpr size_t kFirstKeywordCode = 9;

// The first keyword and its synonyms take rows 0 to 2, so "edit" is row 3 and gets code 9 + 3 =
// 12, which is KeyCode::kEdit. Synonyms use up a row too: "esc" is row 12 with code 21, "=escape"
// is row 13 and repeats 21, and "bs" in row 14 gets 23.
constexpr std::array<KeywordRow, kKeywordCount> MakeRows() {
  std::array<KeywordRow, kKeywordCount> rows;
  size_t row = 0;
  for (auto [token_class, names] : kKeywords) {
    for (; !names.empty(); ++row) {
      const std::string_view name = names.substr(0, names.find(' '));
      // Drops the name and the blank after it, which is why the last name of a list needs its
      // blank as well.
      names.remove_prefix(name.size() + 1);
      if (name.starts_with('=')) {
        // The row before may itself be a synonym, so a run of them passes the same code along.
        rows[row] = {rows[row - 1].code, token_class, name.substr(1)};
      } else if (token_class == TokenClass::kSpecial) {
        rows[row] = {KeyCode::kMenuKey, token_class, name};
      } else {
        rows[row] = {static_cast<KeyCode>(kFirstKeywordCode + row), token_class, name};
      }
    }
  }
  return rows;
}

constexpr std::array<KeywordRow, kKeywordCount> kRows = MakeRows();

constexpr KeyCode CodeOf(std::string_view name) {
  // For use in constant expressions: a name that is not in the table would read past the end,
  // which the compiler rejects.
  return std::ranges::find(kRows, name, &KeywordRow::name)->code;
}

static_assert(CodeOf("ce") == KeyCode::kClearEntry && CodeOf("backtab") == KeyCode::kBacktab &&
              CodeOf("return") == KeyCode::kReturn && CodeOf("menuinsert") == KeyCode::kMenuInsert);
// Ties kKeywordCount to the lists. With too few names the last row would stay empty, and with too
// many MakeRows would write past the array and not compile.
static_assert(kRows.back().name == "wgetnumber");

}  // namespace

std::span<const KeywordRow, kKeywordCount> KeywordTable::rows() { return kRows; }

// A synonym gives its own row, not that of the main keyword, so each can have its own spelling.
std::optional<size_t> KeywordTable::RowNamed(std::string_view name) {
  const auto* row = std::ranges::find(kRows, XlFoldString(name), &KeywordRow::name);
  if (row == kRows.end()) return std::nullopt;
  return row - kRows.begin();
}

std::optional<std::string_view> KeywordTable::TextOf(KeyCode code) const {
  const auto* row = std::ranges::find(kRows, code, &KeywordRow::code);
  // Character codes such as KeyCode::kSpace are in no row and end here.
  if (row == kRows.end()) return std::nullopt;
  return texts[row - kRows.begin()];
}

}  // namespace qx::translator
