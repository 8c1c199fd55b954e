// The translator's numbered texts. A number is also the message's topic in the help file, and the
// way for a model to name the text.

#pragma once

#include <cstdint>
#include <string>

#include "translator/base/format.h"

namespace qx::translator {

enum class Message : int32_t {
  // The splash window
  kNoticeOfUse = 18,
  kNoticeOfRestrictedRights = 19,
  kNoticeOfRights = 20,

  // The windows and the batch
  kAboutMenuItem = 601,
  kExitMenuItem = 602,
  kTitle = 603,
  kHelpButton = 604,
  kAskTranslateInPlace = 605,
  kWarningCaption = 606,
  kTooManyFiles = 607,
  kFilesTranslated = 608,
  kShortTitle = 609,
  kAskReplaceBackups = 610,
  kAskReplaceTargets = 611,
  kTargetWriteProtected = 612,
  kCancelled = 613,
  kFileInUse = 614,
  kRangeSelectionInMacro = 615,
  kObsoleteFeature = 617,
  kNoEquivalentFeature = 618,
  kCompleteManually = 619,
  kSpreadsheetRunning = 620,
  kNotFullyTranslated = 621,

  // The message box
  kOkButton = 651,
  kCancelButton = 652,
  kAbortButton = 653,
  kRetryButton = 654,
  kIgnoreButton = 655,
  kYesButton = 656,
  kNoButton = 657,
  kErrorCaption = 658,

  // Files, models and cells
  kCannotOpenLog = 702,
  kCannotOpenTranslateModel = 703,
  kCannotOpenProductModel = 704,
  kCannotOpenInput = 705,
  kCannotOpenOutput = 706,
  kCannotOpenErrorFile = 707,
  kReadError = 708,
  kUnclosedQuote = 709,
  kOutOfMemory = 710,
  kInvalidString = 711,
  kDuplicateCell = 712,
  kSyntaxError = 714,
  kStatementExpected = 715,
  kInvalidMenuName = 716,
  kLineEndExpected = 717,
  kMenuNotClosed = 718,
  kInvalidProcName = 719,
  kProcNotClosed = 720,
  kInvalidDefineName = 721,
  kInvalidDefineValue = 722,
  kInvalidMenuElement = 723,
  kInvalidCommand = 724,
  kInvalidArgument = 725,
  kSelfModifyingMacro = 726,
  kContextStackOverflow = 727,
  kContextStackUnderflow = 728,
  kBufferStackOverflow = 729,
  kCellTooLong = 730,
  kBlankCell = 731,
  kNoInputFile = 732,
  kUnknownMenuKey = 733,
  kBadMenuLocation = 734,
  kBadBranchLocation = 735,
  kBadForLocation = 736,
  kBadCallLocation = 737,
  kBadDispatchLocation = 738,
  kUnknownRange = 739,
  kInvalidKeyName = 740,
  kNoKeyValue = 741,
  kNoModelFile = 742,
  kUnknownError = 743,
  kPasswordProtected = 758,
  kNotAWorksheet = 759,
  kInvalidAliasPattern = 760,
  kInvalidAliasReplacement = 761,
  kRecordTooLarge = 762,
  kWriteError = 763,

  // The log
  kInputFile = 767,
  kOutputFile = 768,
  kBackupFile = 769,
  kNone = 771,
  kSheet = 772,
  kRangeName = 775,
  kAddressHeading = 776,
  kContentsHeading = 777,
  kKeywordInMenu = 778,

  // The language services
  kTableNotFound = 786,
  kInvalidTableHeader = 787,
  kInvalidLanguageData = 788,
  kBufferTooSmall = 789,
  kInvalidTranslationTable = 790,
  kInvalidTranslationData = 791,
  kLanguageInitFailed = 792,

  // The engine
  kClearEditSeq = 793,
  kClearMenuSeq = 794,
  kClearMenuCntSeq = 795,
  kCurrentCellFormula = 796,
  kReplaceSeq = 797,
  kCancelSeq = 798,
  kUnexpectedBufferLetter = 799,
  kIllegalModeInGetName = 801,
  kIllegalModeInGetFile = 802,
  kIllegalModeInGetRange = 803,
  kIllegalModeInGetCW = 804,
  kIllegalInterpreterState = 805,
  kDataNotTranslated = 806,
  kRangeListNotTranslated = 807,
  kMayBeInaccurate = 808,
  kBackupSeq = 809,
};

// The text of a message, formatted with `values`. Any number may be cast to a Message: one that has
// no text gives "Unknown error" and the number.
std::string XlMessageText(Message message, FormatValues values = {});

}  // namespace qx::translator
