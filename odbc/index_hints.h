// The indexes that the dBASE driver is to use, as three commands choose them:
//
//   set order to tag TAG table TABLE
//   set index to file FILE table TABLE
//   close index table TABLE
#pragma once

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sqlgen/odbc_dialect.h"

namespace qx::odbc {

class IndexHints {
 public:
  enum class Outcome : uint8_t { kOtherCommand, kDone, kRefused };

  explicit IndexHints(std::pmr::memory_resource* memory) : hints_(memory) {}

  // Refuses a malformed command, a second index for a table, and closing one that it has not.
  Outcome Run(std::string_view command);

  // The hint is valid until the next command.
  std::optional<sqlgen::OdbTableHint> Find(std::string_view table) const;

 private:
  using Kind = sqlgen::OdbTableHint::Kind;

  struct Hint {
    std::pmr::string table;
    std::pmr::string index;
    Kind kind;
  };

  bool Add(Kind kind, std::string_view arguments);
  bool Remove(std::string_view arguments);

  std::pmr::vector<Hint> hints_;
};

}  // namespace qx::odbc
