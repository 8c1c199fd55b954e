// From EEDM's SQL to SQLite's.

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "standins/requester/creators.h"

namespace qx::requester {

// The collation under which a date equals the time stamp of its midnight.
inline constexpr const char* kTimestampCollation = "STAMP";

struct Translation {
  std::string sql;
  bool is_query = false;
  bool reads_catalog = false;

  // "FOR UPDATE": the result has the row's number as one more column.
  bool has_row_numbers = false;

  // "WHERE CURRENT OF C<section>": the row's number is one more parameter.
  std::optional<int> current_of = std::nullopt;

  // CREATE TABLE or VIEW, with the creator that the name gives or else `user`; DROP of either.
  std::optional<std::pair<std::string, std::string>> creates = std::nullopt;
  std::optional<std::string> drops = std::nullopt;
};

// Throws a Failure, or the tokenizer's error. Names qualified by their creators are resolved.
Translation Translate(std::string_view statement, const Creators& creators, std::string_view user);

}  // namespace qx::requester
