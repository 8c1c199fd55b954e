// The server's arithmetic in SQLite's SQL: "+" adds numbers and joins texts, and a division or a
// remainder by zero is an error rather than a null.

#pragma once

#include <vector>

#include "standins/sqlite/tokens.h"

namespace qx::tds {

// Each binary "+" becomes tds_plus(left, right), and each divisor tds_divisor(divisor). The
// operands are found as the server's precedence binds them: "*", "/" and "%" before "+" and "-",
// and those before comparisons, logic and the clauses' keywords.
std::vector<sqlite::Token> WithServerOperators(std::vector<sqlite::Token> statement);

}  // namespace qx::tds
