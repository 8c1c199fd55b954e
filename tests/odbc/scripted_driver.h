// qodbf.dll: an ODBC driver for tests, which notes the calls that it gets and answers as it is
// told.
#pragma once

#include <sql.h>
#include <sqlext.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qx::test {

struct Script {
  struct Column {
    std::string name;
    SQLSMALLINT type = SQL_CHAR;
    SQLULEN precision = 10;
  };

  // Numbers are given as texts, and a missing or absent value is null.
  using Row = std::vector<std::optional<std::string>>;

  struct Diagnosis {
    std::string state;
    std::string message;
    SQLRETURN result = SQL_ERROR;
  };

  // What the next call of a function answers, by the function's name.
  std::map<std::string, Diagnosis> next_failure;

  std::map<SQLUSMALLINT, SQLUINTEGER> numbers;  // For SQLGetInfo.
  std::vector<Row> types;
  std::vector<Row> tables;
  std::vector<Row> columns;
  std::vector<Column> result_columns;  // Of every SELECT.
  std::vector<Row> result_rows;
  SQLLEN row_count = 1;
  SQLUINTEGER auto_commit = SQL_AUTOCOMMIT_ON;

  // The statements, catalog requests and changes of mode so far.
  std::vector<std::string> calls;
};

// The export that gives the driver's one script.
using ScriptFunction = Script*();
inline constexpr char kScriptExport[] = "QODBF_SCRIPT";

}  // namespace qx::test
