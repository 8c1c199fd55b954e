// PDXDRV, loaded and open on an empty directory.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "standins/host/catalog.h"
#include "tests/common/files.h"
#include "tests/common/settings.h"
#include "tests/drivers/suite.h"

namespace qx::test {

using host::Value;
using testing::HasSubstr;

inline constexpr uint8_t kKey = 0x80;

class ParadoxDriver : public testing::Test {
 protected:
  void SetUp() override;
  // Closes everything, and expects the host to have it all back.
  void TearDown() override;

  testing::AssertionResult Ok(int16_t code) const;
  const std::string& Message() const { return driver_.last_error().message; }
  int Status() const { return driver_.last_error().record.message_number + 256; }

  // The columns are ID, NAME (20 wide), QTY and BORN.
  void CreateCustomers(const char* table = "CUST", bool keyed = true);
  void Add(double id, const Value& name, const Value& qty, const Value& born = Value::Null(BPDATE));
  // The records 0 to count - 1, whose ID is their number and whose QTY is 1.
  void AddNumbered(int count);

  // NOTES has ID, a memo and a binary field, and two records; the second has no memo.
  void CreateNotes(const std::string& memo);

  Lines Rows(const host::Select& select = {.from = {"CUST"}});
  int16_t QueryCode(host::Database& db, const host::Select& select = {.from = {"CUST"}});

  ScratchDirectory directory_;
  host::Host host_{host::MemoryMode::kHandle};
  host::Driver driver_{host_, "PDXDRV"};
  host::Database db_{driver_};
};

}  // namespace qx::test
