// The tokens of one reply.

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "standins/tds/error.h"
#include "standins/tds/types.h"

namespace qx::tds {

struct ResultColumn {
  std::string name;
  ColumnType type;
};

class Reply {
 public:
  // Each of these adds the whole outcome of one statement or request.
  void AcceptLogin();
  void AcknowledgeAttention();
  void Inform(int32_t number, const std::string& text);
  void Fail(const ServerError& error);
  void Done(std::optional<int32_t> count = std::nullopt);
  void Result(std::span<const ResultColumn> columns, std::span<const sqlite::Row> rows);

  // The tokens, of which the last says that no more follow.
  ByteView Finish();

 private:
  void AddSized(uint8_t token, ByteView body);
  void AddMessage(uint8_t token, int32_t number, uint8_t severity, const std::string& text);
  void AddDone(uint16_t status, int32_t count = 0);

  Bytes bytes_;
};

}  // namespace qx::tds
