// The driver manager's interface, and what makes it fit C++ texts.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <cstddef>

namespace qx::odbc {

// The buffer for the name of a source, table, column, type or cursor.
inline constexpr size_t kNameSize = 256;

// The manager takes even the texts that it only reads as writable bytes.
inline SQLCHAR* SqlText(const char* text) {
  return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text));
}

// The length to pass with a text that may be absent.
inline SQLSMALLINT SqlLength(const char* text) { return text != nullptr ? SQL_NTS : 0; }

}  // namespace qx::odbc
