// What the tests of the table engine have in common.

#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "paradox/engine/codecs.h"
#include "paradox/engine/engine.h"
#include "tests/common/files.h"
#include "tests/common/process.h"
#include "tests/paradox/fixtures/engine_host.h"
#include "tests/paradox/fixtures/foreign_files.h"
#include "tests/paradox/fixtures/table_checker.h"

namespace qx::paradox {

using Record = std::string;
using Records = std::vector<Record>;
using Fields = std::vector<PxFieldSpec>;

// Tables to test with. The records of each begin with a number of type N, which is its key.
struct Shape {
  Fields fields;
  int key_count;
  size_t record_size;
};

inline const Shape kNarrow = {{{"ID", "N"}, {"NAME", "A20"}}, 1, 28};  // 72 records a block.

// Three records a block and three entries an index block.
inline const Shape kWide = {
    {{"ID", "N"}, {"A", "A255"}, {"B", "A255"}, {"C", "A82"}, {"NAME", "A20"}}, 4, 620};

// The text goes into the last field.
Record Row(const Shape& shape, double id, std::string_view name = "name");
Records Rows(const Shape& shape, int first_id, int last_id);

inline ByteSpan Writable(std::string& text) { return std::as_writable_bytes(std::span(text)); }

// The little-endian number at an offset of a file's contents.
uint32_t NumberAt(std::string_view bytes, size_t offset, size_t width = 1);

// An open table of either kind, with the fewest buffers that there can be.
class Table {
 public:
  explicit Table(std::string_view path, int mode = kPxExclusive);
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;
  ~Table() { Close(); }

  PxResultCode open_code() const { return open_code_; }
  PxTableHandle* data() const { return data_; }
  PxIndexHandle* index() const { return index_; }

  PxResultCode Add(const Record& record);
  PxResultCode Read(int32_t number, Record& record);
  PxResultCode Close();

  // For a keyed table: the next record, or the code in decimal.
  Record Next();

  // Reads from first to last, and stops at a failure.
  PxResultCode ReadAll(Records& records);
  Records All();

 private:
  PxResultCode open_code_ = PXE_OK;
  PxTableHandle* data_ = nullptr;
  PxIndexHandle* index_ = nullptr;
};

enum TableKind { kHeap, kKeyed };

class EngineTest : public ::testing::Test {
 protected:
  EngineTest();
  ~EngineTest() override;

  // Makes the table T with the rows 1 to `count`.
  void MakeTable(TableKind kind, const Shape& shape, int count = 0);

  // Expects the files of T to be sound and to hold these records.
  test::TableReport ExpectOnDisk(const Records& records) const;

  // Everything in the directory, to see that nothing has changed.
  std::map<std::string, std::string> Snapshot() const;

  PxResultCode Start(std::string_view user) const { return PxInitEngine(user, directory_.dos()); }
  int Lock(int kind, std::string* holder = nullptr) const;
  int Unlock(int kind) const;

  // A user in a process of its own. It registers when it is first asked for a step, and takes one
  // step at each Step. Make it before this process starts the engine or opens a table.
  class OtherUser {
   public:
    using Steps = std::vector<std::function<void()>>;

    OtherUser(const EngineTest& test, const std::string& name, const Steps& steps = {[] {}});

    // Fails the test if an expectation has failed in the other process.
    void Step();
    void Kill() { process_.Kill(); }

   private:
    test::ChildProcess process_;
  };

  test::EngineHost host_;
  test::ScratchDirectory directory_;
  const std::string path_ = directory_.dos("T");
  const std::filesystem::path db_file_ = directory_.native("T.DB");
  const std::filesystem::path px_file_ = directory_.native("T.PX");
  const std::filesystem::path lock_file_ = directory_.native("T.LCK");
};

}  // namespace qx::paradox
