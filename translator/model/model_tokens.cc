/*
 * Translates between the words and marks of the model language and their codes. Both directions
 * search one table from its top and stop at the first match, so the order of rows matters wherever
 * a code or a text occurs twice.
 */
#include "translator/model/model_tokens.h"

#include <algorithm>

#include "platform/ascii.h"

namespace qx::translator {
namespace {

struct ModelTokenRow {
  ModelCode code;
  std::string_view text;
};

// kComment has two rows. Both "co" and "comment" give that code, but the code gives back "co",
// because that row comes first.
constexpr ModelTokenRow kModelTokenTable[] = {
    {ModelCode::kBlank, " "},
    {ModelCode::kTab, "\t"},
    {ModelCode::kOpenParenthesis, "("},
    {ModelCode::kCloseParenthesis, ")"},
    {ModelCode::kComma, ","},
    {ModelCode::kDoubleQuote, "\""},
    {ModelCode::kSingleQuote, "'"},
    {ModelCode::kLineFeed, "\n"},
    {ModelCode::kCarriageReturn, "\r"},
    {ModelCode::kSlashes, "//"},
    {ModelCode::kEndOfFile, ""},
    {ModelCode::kRemark, "!"},
    {ModelCode::kComment, "co"},
    {ModelCode::kComment, "comment"},
    {ModelCode::kDefine, "define"},
    {ModelCode::kKey, "key"},
    {ModelCode::kMenu, "menu"},
    {ModelCode::kDialog, "dialog"},
    {ModelCode::kListBox, "listbox"},
    {ModelCode::kGroupBox, "groupbox"},
    {ModelCode::kComboBox, "combobox"},
    {ModelCode::kEndMenu, "endmenu"},
    {ModelCode::kProc, "proc"},
    {ModelCode::kEndProc, "endproc"},
    {ModelCode::kXlate, "xlate"},
    {ModelCode::kAlias, "alias"},
    {ModelCode::kBuf1, "buf1"},
    {ModelCode::kBuf2, "buf2"},
    {ModelCode::kPro, "pro"},
    {ModelCode::kSub, "sub"},
    {ModelCode::kPop, "pop"},
    {ModelCode::kGetRA, "GetRA"},
    {ModelCode::kGetRU, "GetRU"},
    {ModelCode::kGetEditA, "GetEditA"},
    {ModelCode::kGetEdit, "GetEdit"},
    {ModelCode::kGetName, "GetName"},
    {ModelCode::kGetFile, "GetFile"},
    {ModelCode::kGetNum, "GetNum"},
    {ModelCode::kGetCW, "GetCW"},
    {ModelCode::kErr, "Err"},
    {ModelCode::kMapTo, "MapTo"},
    {ModelCode::kEmit, "Emit"},
    {ModelCode::kTerm, "Term"},
    {ModelCode::kReplace, "Replace"},
    {ModelCode::kGetSEP, "GetSEP"},
    {ModelCode::kGetSEPCR, "GetSEPCR"},
    {ModelCode::kWhen, "When"},
    {ModelCode::kMort, "Mort"},
    {ModelCode::kSubDefault, "SubDefault"},
    {ModelCode::kSetKeys, "SetKeys"},
    {ModelCode::kCheckBox, "CheckBox"},
    {ModelCode::kSetBoxValue, "SetBoxValue"},
    {ModelCode::kTriState, "TriState"},
    {ModelCode::kFallback, "Fallback"},
};

}  // namespace

// Case does not matter, so "GETRA" and "getra" both give kGetRA. kNumber and kString have no row
// and cannot come from here; whoever reads the token has to tell them from words.
ModelCode ModelCodeOf(std::string_view text) {
  for (const ModelTokenRow& row : kModelTokenTable) {
    if (EqualsIgnoringCase(row.text, text)) return row.code;
  }
  return ModelCode::kWord;
}

// The view points at a literal of the table, so it stays valid for the whole run. kWord, kNumber
// and kString have no row and give an empty text.
std::string_view ModelTokenText(ModelCode code) {
  const auto* row = std::ranges::find(kModelTokenTable, code, &ModelTokenRow::code);
  return row == std::end(kModelTokenTable) ? std::string_view() : row->text;
}

}  // namespace qx::translator
