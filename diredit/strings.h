// DIREDIT's texts.

#pragma once

namespace qx::diredit::text {

inline constexpr const char* kTitle = "EEDM Database Catalog Tool";
inline constexpr const char* kMaker = "Kelvo Development Corporation";
inline constexpr const char* kNoRecords = "No Records...";
inline constexpr const char* kBoxCaption = "DIREDIT";
inline constexpr const char* kAskDelete =
    "Are you sure you want to Uncatalog (Delete) this database?";
inline constexpr const char* kEditCaption = "Record Edit";
inline constexpr const char* kAddCaption = "New Record";
inline constexpr const char* kDeleteCaption = "Delete Record";
inline constexpr const char* kThanks = "Thanks for caring to buy the very best!";
// Describes what DirEdModify returns as kOldOneLost: the old entry was uncataloged, the changed
// one was refused, and so was the old one when it was cataloged again.
inline constexpr const char* kRecordLost =
    "Your original catalog record was lost due to an unexpected error.";
inline constexpr const char* kNoSelection =
    "A record must be selected before this operation may be performed.";
inline constexpr const char* kOutOfMemory =
    "Out of system memory.  Exit DIREDIT and restart once more memory is available.";
inline constexpr const char* kListOutOfMemory =
    "The last catalog operation succeeded; there is not enough to proceed. Exit DIREDIT and "
    "restart when more memory is available.";
// ComplaintFor gives this when the SQLCA's code is 0.
inline constexpr const char* kUnknownError = "An Unknown error has occured.";
// ComplaintFor appends a blank line and the code to this, so a code of -5 ends the message with
// "sqlcode = -5". As this is a plain pointer, the text added to it must be a std::string.
inline constexpr const char* kNoMessage =
    "A error occurred during the last operation, but the message text could not be loaded.";

}  // namespace qx::diredit::text
