/*
 * Turns failures into numbers and texts in two separate steps. ErrorOf maps what SQLite reported
 * to a `Code` and the subject it is about, and MessageOf maps a number to a fixed text in which
 * one %s may mark the place of a subject. Neither keeps state, and neither puts the subject into
 * the text.
 */
#include "standins/esql/error.h"

namespace qx::esql {

Error ErrorOf(const sqlite::Error& error) {
  using enum sqlite::Error::Kind;
  const std::string& subject = error.subject();
  switch (error.kind()) {
    case kSyntax:
      // Kinds and codes share some names, and the `using enum` hides the codes, hence `Code::`.
      // Without a subject, SQLite's own message fills the %s.
      return {Code::kSyntax, subject.empty() ? error.what() : subject};
    case kNoTable:
      return {Code::kNoTable, subject};
    case kNoColumn:
      return {Code::kNoColumn, subject};
    case kAlreadyExists:
      return {Code::kAlreadyExists, subject};
    case kNullValue:
      return {Code::kNullValue, subject};
    case kDuplicateKey:
      return {Code::kDuplicateKey, subject};
    case kCheckFailed:
      // The constraint's name tells failed CHECKs apart: "no literal" gives -617, any other name
      // -1006 with that name as the subject.
      return {subject == kBlobConstraint ? kBlobLiteral : kBadValue, subject};
    case kLocked:
      return {Code::kLocked, ""};
    default:
      // The number -1015 tells nothing of the cause, so SQLite's wording goes along.
      return {kRefused, error.what()};
  }
}

// The views point at string literals, so they stay valid and end in a NUL.
std::string_view MessageOf(int32_t code) {
  switch (code) {
    case kNoColumn:
      return "There is no column %s.\n";
    case kNoLog:
      return "The database has no log, and so no transactions.\n";
    case kBlobLiteral:
      return "A BYTE or TEXT column takes no literal.\n";
    case kSyntax:
      return "A syntax error has occurred at: %s\n";
    case kCannotCreateDatabase:
      return "Cannot create the database %s.\n";
    case kTwoSerials:
      return "A table can have only one column of type SERIAL.\n";
    case kNoTransaction:
      return "No transaction is open.\n";
    case kInTransaction:
      return "A transaction is open already.\n";
    case kNoTable:
      return "There is no table %s.\n";
    case kAlreadyExists:
      return "%s exists already.\n";
    case kNullValue:
      return "%s must have a value.\n";
    case kDuplicateKey:
      return "The value of %s must be unique.\n";
    case kBadValue:
      return "The value does not suit %s.\n";
    case kLocked:
      return "Another user has locked the database.\n";
    case kNoDatabase:
      return "The database is unknown or not open. %s\n";
    case kChangesPending:
      return "Changes to %s have not been committed or rolled back.\n";
    case kNoStatement:
      return "Statement %s is not prepared for this use.\n";
    case kCursorState:
      return "Cursor %s is not ready for this use.\n";
    case kNoMemory:
      return "The client library is out of memory.\n";
    case kBadName:
      return "%s cannot be used as a name.\n";
    case kRefused:
      return "The statement failed: %s.\n";
    case kDatabaseCurrent:
      return "The database %s is current, so it cannot be started.\n";
    case kNoLogFile:
      return "A log needs the name of its file.\n";
    default:
      return "";
  }
}

}  // namespace qx::esql
