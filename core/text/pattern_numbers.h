// The system patterns of a template. docs/dbcore-templates.md gives the arguments of each. The
// patterns from 1 up belong to the operators of the same code.
#pragma once

namespace qx::core::pattern {

// The template finds a pattern at its number plus the count of system patterns. With 90 of them,
// -90 is entry 0, -1 is entry 89 and 0 is entry 90, just before the operators. A number that falls
// before the table reads as an empty text, so a template with fewer system patterns lacks the most
// negative ones.
inline constexpr int kAbsentOperator = 0;

// Texts, lists and tables, which are not expanded.
inline constexpr int kBadValue = -1;
// A block read by position: 12 characters that may be marked as absent, then 11 more. Loading
// fails if there are fewer than 23.
inline constexpr int kCharacters = -3;
inline constexpr int kListKeywords = -5;
inline constexpr int kVendor = -6;
inline constexpr int kDriverName = -7;
inline constexpr int kNullableWords = -26;
inline constexpr int kObjectKinds = -27;
// Loading fails if this list, the next one or the digits after them are empty. Classes 16 to 31
// are items 1 to 16 here, and classes 0 to 15 are items 1 to 16 of the next list.
inline constexpr int kExtendedTypes = -30;
inline constexpr int kStandardTypes = -31;
// Indexed by the class number itself, so the digits at positions 16 to 31 count and those before
// them are passed over.
inline constexpr int kExtendedTypeDigits = -32;
inline constexpr int kAllColumns = -33;
inline constexpr int kFalse = -34;
inline constexpr int kTrue = -35;
inline constexpr int kNull = -36;
// The file holds a sample moment here, which loading replaces by picture codes. The time and date
// pictures are treated alike.
inline constexpr int kDateTimePicture = -37;
inline constexpr int kTimePicture = -38;
// Converted before the pictures, because the first name is needed to find the month in their
// samples.
inline constexpr int kMonthNames = -39;
inline constexpr int kDatePicture = -40;
inline constexpr int kBytesPicture = -41;

// Setup texts and lists.
inline constexpr int kCoreIdentity = -8;
inline constexpr int kOpenDatabase = -11;
inline constexpr int kDatabaseList = -12;
// Shares -7 with the driver name, so the two cannot both be case labels of one switch.
inline constexpr int kSecondList = kDriverName;
inline constexpr int kLogIn = -13;

// Parts of statements.
inline constexpr int kMarker = -14;
inline constexpr int kTable = -15;
inline constexpr int kColumn = -16;
inline constexpr int kSelect = -17;
// For classes from 16 up; the next pattern serves those below. In both, the one true test is the
// class modulo 16.
inline constexpr int kExtendedTypeName = -28;
inline constexpr int kStandardTypeName = -29;
inline constexpr int kTextRequest = -44;
inline constexpr int kRenamedColumn = -62;
inline constexpr int kModifiedColumn = -64;
inline constexpr int kAddedColumn = -66;
inline constexpr int kViewColumn = -68;
inline constexpr int kTableColumn = -70;

// Operators that have no code.
inline constexpr int kNestedQuery = -18;
inline constexpr int kNotEqualToNull = -19;
inline constexpr int kEqualToNull = -20;
inline constexpr int kFirstWrapped = -21;
inline constexpr int kSecondWrapped = -22;
inline constexpr int kThirdWrapped = -23;

// Statements.
inline constexpr int kFreeStatement = -42;
inline constexpr int kDefineStatement = -43;
inline constexpr int kRevokeDatabase = -45;
inline constexpr int kRevokeTable = -46;
inline constexpr int kGrantDatabase = -47;
inline constexpr int kGrantTable = -48;
inline constexpr int kDropSynonym = -49;
inline constexpr int kDropView = -50;
inline constexpr int kDropTable = -51;
inline constexpr int kDropIndex = -52;
inline constexpr int kCreateSynonym = -53;
inline constexpr int kCreateIndex = -54;
inline constexpr int kLabelTable = -55;
inline constexpr int kCommentTable = -56;
inline constexpr int kLabelColumn = -57;
inline constexpr int kCommentColumn = -58;
inline constexpr int kRenameWithoutName = -59;
inline constexpr int kRenameTable = -60;
inline constexpr int kDropColumn = -61;
inline constexpr int kRenameColumn = -63;
inline constexpr int kModifyColumn = -65;
inline constexpr int kAddColumn = -67;
inline constexpr int kCreateView = -69;
inline constexpr int kCreateTable = -71;
inline constexpr int kSetIsolation = -72;
inline constexpr int kLockTable = -74;
inline constexpr int kBegin = -75;
inline constexpr int kRollBack = -76;
inline constexpr int kCommit = -77;
inline constexpr int kDescribeColumns = -78;
inline constexpr int kListColumns = -79;
inline constexpr int kListTables = -80;
inline constexpr int kInsertRow = -82;
inline constexpr int kInsertQuery = -83;
inline constexpr int kUpdateWhere = -84;
inline constexpr int kUpdateCurrent = -85;
inline constexpr int kDeleteWhere = -86;
inline constexpr int kDeleteCurrent = -87;
inline constexpr int kQuery = -88;
inline constexpr int kCommand = -89;
inline constexpr int kNativeSql = -90;

}  // namespace qx::core::pattern
