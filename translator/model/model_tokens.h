// The words and marks of the model language. Compiled models store these codes.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qx::translator {

enum class ModelCode : int16_t {
  kNumber = -5,
  kString = -4,
  kWord = -2,

  kBlank = 0,
  kTab,

  kOpenParenthesis,
  kCloseParenthesis,
  kComma,
  kDoubleQuote,
  kSingleQuote,
  kLineFeed,
  kSlashes,
  kEndOfFile,
  kRemark,
  kCarriageReturn,

  // Statements
  kComment = 12,
  kDefine = 14,
  kKey,
  kMenu,
  kEndMenu,
  kProc,
  kEndProc,
  kXlate,
  kAlias,
  kDialog,
  kListBox,
  kGroupBox,
  kComboBox,

  // Reserved, with no use
  kBuf1 = 26,
  kBuf2,

  // Actions
  kPro = 28,
  kSub,
  kPop,
  kGetRA,
  kGetRU,
  kGetEditA,
  kGetEdit,
  kGetName,
  kGetFile,
  kGetNum,
  kGetCW,
  kErr,
  kMapTo,
  kEmit,
  kTerm,
  kReplace,
  kGetSEP,
  kGetSEPCR,
  kWhen,
  kMort,
  kSubDefault,
  kSetKeys,
  kCheckBox,
  kSetBoxValue,
  kTriState,
  kFallback,
};

constexpr bool IsStatement(ModelCode code) {
  return code >= ModelCode::kComment && code <= ModelCode::kComboBox;
}

constexpr bool IsAction(ModelCode code) {
  return code >= ModelCode::kPro && code <= ModelCode::kFallback;
}

// A prompt takes typed text.
constexpr bool IsPrompt(ModelCode code) {
  return code >= ModelCode::kGetRA && code <= ModelCode::kGetCW;
}

constexpr bool IsRangePrompt(ModelCode code) {
  return code == ModelCode::kGetRA || code == ModelCode::kGetRU;
}

// A separator prompt takes nothing but an Enter.
constexpr bool IsSeparatorPrompt(ModelCode code) {
  return code == ModelCode::kGetSEP || code == ModelCode::kGetSEPCR;
}

// A switch has a state digit.
constexpr bool IsSwitch(ModelCode code) {
  return code == ModelCode::kCheckBox || code == ModelCode::kTriState;
}

struct ModelToken {
  ModelCode code = ModelCode::kEndOfFile;
  std::string text;  // Of a string, without its quotes.
};

// ModelCode::kWord for a text that the language does not know, in any case.
ModelCode ModelCodeOf(std::string_view text);

// Empty for a code that has no fixed text.
std::string_view ModelTokenText(ModelCode code);

}  // namespace qx::translator
