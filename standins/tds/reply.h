// The tokens of one reply, in the client's version of TDS.

#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/bytes.h"
#include "standins/tds/error.h"
#include "standins/tds/types.h"
#include "standins/tds/version.h"

namespace qx::tds {

struct ResultColumn {
  std::string name;
  ColumnType type;
};

class Reply {
 public:
  explicit Reply(Version version) : version_(version) {}

  // Each of these adds the whole outcome of one statement or request.
  void AcceptLogin();
  void AcknowledgeAttention();
  void Fail(const ServerError& error);
  void Done(std::optional<int32_t> count = std::nullopt);
  void Result(std::span<const ResultColumn> columns, std::span<const sqlite::Row> rows);

  // Tells the client its new database, which a 4.2 client learns from the message alone. Its
  // statement's Done follows.
  void ChangeDatabase(const std::string& name, const std::string& previous);

  // The tokens, of which the last says that no more follow.
  ByteView Finish();

 private:
  bool is_wide() const { return version_ != Version::k42; }

  void AddSized(uint8_t token, ByteView body);
  void AddMessage(uint8_t token, int32_t number, uint8_t severity, const std::string& text);
  void AddDone(uint16_t status, int32_t count = 0);
  void AddEnvironment(uint8_t kind, ByteView now, ByteView before);
  void AddResult42(std::span<const ResultColumn> columns, std::span<const sqlite::Row> rows);
  void AddResult7(std::span<const ResultColumn> columns, std::span<const sqlite::Row> rows);

  // A text with a count before it of `count_size` bytes: iso_1 at 4.2, UCS-2 at 7.x.
  void AppendText(Bytes& bytes, std::string_view text, size_t count_size = 1) const;

  Version version_;
  Bytes bytes_;
};

}  // namespace qx::tds
