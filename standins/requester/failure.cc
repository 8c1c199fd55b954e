#include "standins/requester/failure.h"

namespace qx::requester {
namespace {

using enum Code;

constexpr std::pair<Code, std::string_view> kMessages[] = {
    {kNoRow, "There is no further row."},
    {kEndOfScan, "The scan has no further entry."},
    {kDirectoryEmpty, "The database directory is empty."},
    {kWrongStatement, "The statement cannot be run in this way."},
    {kSyntax, "The statement is not valid."},
    {kNoTable, "There is no such table."},
    {kNoColumn, "There is no such column."},
    {kBadVariable, "A variable's type does not suit its value."},
    {kDoesNotFit, "A value does not fit its column or variable."},
    {kNoIndicator, "A null needs a variable with an indicator."},
    {kUnboundMarker, "A parameter marker has no value."},
    {kNullValue, "The column takes no null."},
    {kCursorClosed, "The cursor is not open."},
    {kNoCurrentRow, "The cursor is not on a row."},
    {kNotForUpdate, "The cursor was not opened for update."},
    {kNotPrepared, "The section holds no prepared statement."},
    {kAlreadyExists, "The name is in use."},
    {kDuplicateKey, "The key is in use."},
    {kWrongProgram, "The program does not match its package."},
    {kOther, "The database failed."},
    {kLocked, "Another user has locked the database."},
    {kBadAlias, "The alias is not a valid name."},
    {kBadDatabaseName, "The database name is not valid."},
    {kDuplicateAlias, "The directory has this alias already."},
    {kBadComment, "The comment is too long."},
    {kUnknownAlias, "The directory has no such alias."},
    {kNeedsRestart, "The database must be restarted."},
    {kBadNodeName, "The node name is not valid."},
    {kNotInUse, "No database is in use."},
    {kNoDirectory, "There is no database directory."},
    {kDirectoryDamaged, "The database directory cannot be read or written."},
    {kBadScan, "The directory scan is not open."},
    {kInUse, "The program is using a database already."},
    {kNotLoggedOn, "No user is logged on."},
};

}  // namespace

Failure FailureOf(const sqlite::Error& error) {
  using Kind = sqlite::Error::Kind;
  switch (error.kind()) {
    case Kind::kSyntax:
      return {kSyntax, error.subject()};
    case Kind::kNoTable:
      return {kNoTable, error.subject()};
    case Kind::kNoColumn:
      return {kNoColumn, error.subject()};
    case Kind::kAlreadyExists:
      return {kAlreadyExists, error.subject()};
    case Kind::kNullValue:
      return {kNullValue, error.subject()};
    case Kind::kDuplicateKey:
      return {kDuplicateKey, error.subject()};
    case Kind::kCheckFailed:
      return {kDoesNotFit, error.subject()};
    case Kind::kLocked:
      return {kLocked};
    default:
      return {kOther, error.what()};
  }
}

std::optional<std::string_view> MessageFor(int32_t code) {
  for (const auto& [known, message] : kMessages) {
    if (static_cast<int32_t>(known) == code) return message;
  }
  return std::nullopt;
}

}  // namespace qx::requester
