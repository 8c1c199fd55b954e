#include "translator/base/messages.h"

#include <algorithm>
#include <string_view>

namespace qx::translator {
namespace {

struct MessageText {
  Message message;
  std::string_view text;
};

// The texts are ASCII, which reads the same as LMBCS in every group.
constexpr MessageText kTexts[] = {
    {Message::kNoticeOfUse, "Use and copy this program only as its licence allows."},
    {Message::kNoticeOfRestrictedRights, "It is supplied with restricted rights."},
    {Message::kNoticeOfRights, "Kelvo Development Corporation. All rights reserved."},
    {Message::kAboutMenuItem, "&About Translator..."},
    {Message::kExitMenuItem, "E&xit\tAlt+F4"},
    {Message::kTitle, "Calvix Release 4 Macro Translator"},
    {Message::kHelpButton, "&Help"},
    {Message::kAskTranslateInPlace,
     "Translated files will write over originals. Create backup copies and continue?"},
    {Message::kWarningCaption, "WARNING"},
    {Message::kTooManyFiles, "Too many (%d) files selected. Only %d will be translated."},
    {Message::kFilesTranslated, "%d file(s) translated"},
    {Message::kShortTitle, "Macro Translator"},
    {Message::kAskReplaceBackups,
     "Existing backup copies will be written over. Continue translation?"},
    {Message::kAskReplaceTargets,
     "Translated files will write over files with the same name. Continue translation?"},
    {Message::kTargetWriteProtected, "The target directory is write-protected."},
    {Message::kCancelled, "Cancelled"},
    {Message::kFileInUse, "%s is in use by another process."},
    {Message::kRangeSelectionInMacro, "Range selection not permitted from within a macro."},
    {Message::kObsoleteFeature, "This feature is obsolete."},
    {Message::kNoEquivalentFeature,
     "There is no equivalent to this feature in Calvix/W Release 4."},
    {Message::kCompleteManually, "The translation of this cell must be completed manually."},
    {Message::kSpreadsheetRunning,
     "Calvix is running. Close the worksheets that you want to translate before you go on."},
    {Message::kNotFullyTranslated,
     "The file(s) did not translate fully. Look in the log file (%s) for more information."},
    {Message::kOkButton, "OK"},
    {Message::kCancelButton, "Cancel"},
    {Message::kAbortButton, "Abort"},
    {Message::kRetryButton, "Retry"},
    {Message::kIgnoreButton, "Ignore"},
    {Message::kYesButton, "Yes"},
    {Message::kNoButton, "No"},
    {Message::kErrorCaption, "Error"},
    {Message::kCannotOpenLog, "Cannot open log file (%s)"},
    {Message::kCannotOpenTranslateModel, "Cannot open translate model file (%s)"},
    {Message::kCannotOpenProductModel, "Cannot open product model file (%s)"},
    {Message::kCannotOpenInput, "Cannot open input file (%s)"},
    {Message::kCannotOpenOutput, "Cannot open output file (%s)"},
    {Message::kCannotOpenErrorFile, "Cannot open error file (%s)"},
    {Message::kReadError, "Low level IO"},
    {Message::kUnclosedQuote, "Closing quotation mark was not found"},
    {Message::kOutOfMemory, "Not enough memory is available"},
    {Message::kInvalidString, "(Internal error) Invalid string passed to CreateStr"},
    {Message::kDuplicateCell, "Duplicate cell in worksheet"},
    {Message::kSyntaxError, "Syntax error was found in statement (%s)"},
    {Message::kStatementExpected, "The line does not begin with a statement"},
    {Message::kInvalidMenuName, "Menu name is invalid"},
    {Message::kLineEndExpected, "More text follows the end of the statement"},
    {Message::kMenuNotClosed, "Menu was not closed"},
    {Message::kInvalidProcName, "Procedure name is invalid"},
    {Message::kProcNotClosed, "Proc not closed"},
    {Message::kInvalidDefineName, "Define name is invalid"},
    {Message::kInvalidDefineValue, "Define value is invalid"},
    {Message::kInvalidMenuElement, "Menu element (%s) is invalid"},
    {Message::kInvalidCommand, "A command in list is invalid"},
    {Message::kInvalidArgument, "An argument to the command is invalid"},
    {Message::kSelfModifyingMacro,
     "Macro may be self-modifying -- cannot translate string formula"},
    {Message::kContextStackOverflow, "Context stack depth was exceeded"},
    {Message::kContextStackUnderflow, "Context stack underflow"},
    {Message::kBufferStackOverflow, "Buffer stack was exceeded"},
    {Message::kCellTooLong, "[%s] Translated cell is too long"},
    {Message::kBlankCell, "Translation creates a blank cell"},
    {Message::kNoInputFile, "No input file was supplied"},
    {Message::kUnknownMenuKey, "Unknown menu key [%s] -- it is ignored"},
    {Message::kBadMenuLocation, "Location in {MENUBRANCH} or {MENUCALL} is invalid or missing"},
    {Message::kBadBranchLocation, "Destination for branch is invalid or missing"},
    {Message::kBadForLocation, "Location in {FOR} is invalid or missing"},
    {Message::kBadCallLocation, "Location in {CALL} is invalid or missing"},
    {Message::kBadDispatchLocation, "Destination cell in {DISPATCH} is invalid or missing"},
    {Message::kUnknownRange, "Unknown range given as argument (%s)"},
    {Message::kInvalidKeyName, "Key name (%s) is invalid"},
    {Message::kNoKeyValue, "No key value given"},
    {Message::kNoModelFile, "No model file was supplied"},
    {Message::kUnknownError, "Unknown error %d"},
    {Message::kPasswordProtected, "File is password protected"},
    {Message::kNotAWorksheet, "Input file is not .WK1 or .WK3"},
    {Message::kInvalidAliasPattern, "Alias first parameter must be quoted string"},
    {Message::kInvalidAliasReplacement, "Alias second parameter must be quoted string"},
    {Message::kRecordTooLarge, "Worksheet record too large"},
    {Message::kWriteError, "Error writing to output file"},
    {Message::kInputFile, "Input File:  %s"},
    {Message::kOutputFile, "Output File: %s"},
    {Message::kBackupFile, "Backup File: "},
    {Message::kNone, "None"},
    {Message::kSheet, "Sheet"},
    {Message::kRangeName, "Name: %s"},
    {Message::kAddressHeading, "Addr"},
    {Message::kContentsHeading, "Contents"},
    {Message::kKeywordInMenu, "Use of %s in menu mode may create incorrect translation"},
    {Message::kTableNotFound, "CLS table not found."},
    {Message::kInvalidTableHeader, "CLS table header invalid."},
    {Message::kInvalidLanguageData, "Invalid CLS data."},
    {Message::kBufferTooSmall, "Translate buffer too small."},
    {Message::kInvalidTranslationTable, "Invalid translation table."},
    {Message::kInvalidTranslationData, "Invalid translation data."},
    {Message::kLanguageInitFailed, "CLS initialization failed."},
    {Message::kClearEditSeq, "{home}{shift}{end}{del}"},
    {Message::kClearMenuSeq, "{esc}"},
    {Message::kClearMenuCntSeq, "{esc %d}"},
    {Message::kCurrentCellFormula, "@cellpointer(\"address\")"},
    {Message::kReplaceSeq, "Replace"},
    {Message::kCancelSeq, "Cancel"},
    {Message::kUnexpectedBufferLetter, "Setcontext meta!"},
    {Message::kIllegalModeInGetName, "Illegal mode in DoGetName"},
    {Message::kIllegalModeInGetFile, "Illegal mode in DoGetFile"},
    {Message::kIllegalModeInGetRange, "Illegal mode in DoGetRange"},
    {Message::kIllegalModeInGetCW, "Illegal mode in DoGetCW"},
    {Message::kIllegalInterpreterState, "Illegal state in InterpMToken"},
    {Message::kDataNotTranslated, "Data from the original worksheet (.WK3) failed to translate"},
    {Message::kRangeListNotTranslated, "Ranges name in -r list cannot be translated"},
    {Message::kMayBeInaccurate, "The translation may be inaccurate."},
    {Message::kBackupSeq, "Backup"},
};
static_assert(std::ranges::is_sorted(kTexts, {}, &MessageText::message));

}  // namespace

std::string XlMessageText(Message message, FormatValues values) {
  const auto* found = std::ranges::lower_bound(kTexts, message, {}, &MessageText::message);
  if (found == std::end(kTexts) || found->message != message) {
    return XlMessageText(Message::kUnknownError, {static_cast<int32_t>(message)});
  }
  return Format(found->text, values);
}

}  // namespace qx::translator
