// The small texts that decide how a statement reaches the library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qx::informix {

struct DatabaseOptions {
  bool log = false;      // A log was asked for, in a file that may not be named.
  std::string log_path;  // Without its quotes.
  bool ansi = false;
};

// Reads the first two options of a text such as !ANSI!LOG"path". Nothing if one is malformed.
std::optional<DatabaseOptions> IfxParseDatabaseOptions(std::string_view text);

// The statement in `... WHERE ... SQL('statement')`, which is to run in place of the whole text.
std::optional<std::string> IfxExtractNativeSql(std::string_view statement);

// Such as "YEAR TO SECOND".
std::string IfxQualifierText(int first_field, int last_field);

}  // namespace qx::informix
