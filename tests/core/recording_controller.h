// A controller without a database: it notes what DBCORE sends, and answers what a test has told it
// to. One exists at a time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "quarrix/controller.h"

namespace qx::test {

struct Cell {
  // A number's bytes.
  template <typename Number>
  static Cell Of(Number number) {
    return {std::string(reinterpret_cast<const char*>(&number), sizeof(number))};
  }

  std::optional<std::string> bytes;  // Null without them.
  int16_t status = CTL_STATUS_OK;
};

struct ResultColumn {
  std::string name;
  uint8_t type = CTL_TYPE_VARYING_TEXT;
  int16_t scale = 0;
};

struct Result {
  std::vector<ResultColumn> columns;
  std::vector<std::vector<Cell>> rows;
};

struct Binding {
  uint8_t type;
  int16_t length;
  std::string bytes;
  bool is_null = false;

  bool operator==(const Binding&) const = default;
};

struct RecordingController {
  static constexpr size_t kStatementSize = 600;
  static constexpr const char* kFailure = "caf\x82 closed";

  RecordingController();
  ~RecordingController();

  static int16_t Callback(int16_t operation, CtlRequest* request);

  // Each text of a log-in, an open, a list or a statement, with a bar for the byte 0x7F.
  std::vector<std::string> texts;
  uint16_t flags = 0;
  std::vector<int16_t> parameter_numbers;
  std::deque<Binding> bindings;
  uint32_t type_mask = 0;
  int runs = 0;

  // The statuses that the next calls of an operation fail with. The message is kFailure.
  std::map<int16_t, std::deque<int16_t>> failures;
  std::function<Result(const std::string& sql)> answer;
  std::optional<std::string> reply;  // Otherwise the text itself.
  std::string row_reference;
  std::vector<std::vector<std::string>> list;  // Four parts for each item.
};

}  // namespace qx::test
