// What the tests of ODBCDRV share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "standins/host/query.h"
#include "tests/drivers/suite.h"
#include "tests/odbc/data_source.h"

namespace qx::test {

// What holds for ODBCDRV on every real source. The caller adds the name and the source.
Subject OdbcSubject();

// The cases of real_source_test.cc, which a source joins as it joins the suite.
class OdbcSource : public DriverSuite {
 protected:
  void Run(const std::string& sql);
  std::string GeneratedText();
  int32_t RowCount();

  // The first row of a statement.
  host::Row FirstRow(const std::string& sql);

  // Writes texts that would end their quotes early if the source misread them, and reads them back.
  void ExpectTextsToStayValues();
};

// A host of its own, so that the module is freshly loaded, which must get everything back.
class OdbcTest : public testing::Test {
 protected:
  OdbcTest() { OdbcHome(); }
  void TearDown() override;

  // As recorded now, whether or not the last call failed.
  host::Error Recorded();

  host::Host host_;
  host::Driver driver_{host_, "ODBCDRV"};
  host::Database db_{driver_};
};

// With a SQLite source at hand, not yet open.
class SqliteTest : public OdbcTest {
 protected:
  void Open();

  ScratchDirectory directory_;
  ScopedDataSource source_ = SqliteSourceIn(directory_);
};

// The codes of the next `count` calls of `step`.
template <typename Step>
std::vector<int> Codes(size_t count, Step step) {
  std::vector<int> codes;
  while (codes.size() < count) codes.push_back(step());
  return codes;
}

}  // namespace qx::test
