// The one suite that every driver passes, through its loaded module. A driver joins from its own
// test folder, in a program that links `qx_driver_suite`:
//
//   INSTANTIATE_TEST_SUITE_P(Paradox, DriverSuite, testing::Values(Subject{...}), SubjectName);
//
// The suite tries whatever the driver's capabilities announce, less its `broken_promises`.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "standins/host/database.h"
#include "standins/host/query.h"

namespace qx::test {

// An empty database, with whatever must exist or run for the driver to reach it.
struct Source {
  virtual ~Source() = default;

  host::Login driver_login;
  host::Login database_login;
};

struct Subject {
  std::string name;  // Letters and digits; it ends the name of each case.
  std::string module;
  host::MemoryMode memory_mode = host::MemoryMode::kFixed;
  std::function<std::unique_ptr<Source>()> make_source;

  // Where the driver announces more than it does.
  std::set<Capability> broken_promises;
  std::set<uint8_t> unwritable_types;  // In its type list, but not to be created or inserted.

  // What it answers where drivers differ.
  int16_t unknown_database = RC_UNKNOWN_DATABASE;
  int16_t unknown_table = RC_TABLE_NOT_FOUND;  // To a query.
  int16_t unknown_column = RC_COLUMN_ERROR;    // To a query.
  int16_t existing_table = RC_TABLE_EXISTS;
};

std::string SubjectName(const testing::TestParamInfo<Subject>& info);

// The same driver on a host whose memory is named by handles.
Subject WithHandles(Subject subject);

// A host with the driver and the source's database open on it.
struct Connection {
  explicit Connection(const Subject& subject)
      : host(subject.memory_mode), driver(host, subject.module) {}

  int16_t Open(const Source& source);
  int16_t Close();
  // Ends the transaction, where there are any. Some drivers take no query during one.
  int16_t Settle();

  host::Host host;
  host::Driver driver;
  host::Database db{driver};
};

// Rows as texts, which lets a value arrive in whichever type of its family the driver prefers:
// "1|it's|null". Numbers and dates are written as numbers, and a text loses its padding.
using Lines = std::vector<std::string>;
std::string Line(const host::Row& row);

class DriverSuite : public testing::TestWithParam<Subject> {
 protected:
  void SetUp() override;
  // Closes everything, and expects the host to have it all back.
  void TearDown() override;

  // Succeeds for RC_OK, and otherwise shows the driver's message.
  testing::AssertionResult Ok(int16_t code) const;

  bool Can(Capability item);

  // Makes the table `items` (id, title, qty) with the ids 1 to 5.
  void CreateItems();

  // The rows of a query, sorted unless it has an order; and the ids of the items that pass: "135".
  Lines Select(const host::Select& select);
  std::string Ids(const std::optional<host::Expr>& where = std::nullopt);

  host::Database& db() { return connection_->db; }

  std::unique_ptr<Source> source_;
  std::unique_ptr<Connection> connection_;
};

const std::vector<host::NewColumn>& ItemColumns();

}  // namespace qx::test
