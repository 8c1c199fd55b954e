#include "standins/tds/reply.h"

namespace qx::tds {
namespace {

enum Token : uint8_t {
  kColumnNames = 0xA0,
  kColumnFormats = 0xA1,
  kError = 0xAA,
  kInfo = 0xAB,
  kLoginAck = 0xAD,
  kRow = 0xD1,
  kEnvironment = 0xE3,
  kDone = 0xFD,
};

enum DoneStatus : uint16_t { kMore = 0x01, kFailed = 0x02, kCounted = 0x10, kAttention = 0x20 };

constexpr size_t kDoneBodySize = 8;
constexpr uint8_t kErrorSeverity = 16;
constexpr size_t kLongestMessage = 1000;

void AppendShortText(Bytes& bytes, std::string_view text) {
  text = text.substr(0, UINT8_MAX);
  AppendLe<uint8_t>(bytes, static_cast<uint8_t>(text.size()));
  Append(bytes, AsBytes(text));
}

void AppendFormat(Bytes& formats, const ColumnType& type) {
  constexpr uint16_t kNullable = 0x0001;
  AppendLe<uint16_t>(formats, 0);  // No user type.
  AppendLe<uint16_t>(formats, kNullable);
  AppendLe<uint8_t>(formats, static_cast<uint8_t>(type.form));
  if (!type.is_long()) return AppendLe<uint8_t>(formats, static_cast<uint8_t>(type.length));
  AppendLe<int32_t>(formats, type.length);
  AppendLe<uint16_t>(formats, 0);  // No table name.
}

}  // namespace

void Reply::AcceptLogin() {
  constexpr uint8_t kCharacterSet = 3;
  Bytes change;
  AppendLe<uint8_t>(change, kCharacterSet);
  AppendShortText(change, "iso_1");
  AppendShortText(change, "");
  AddSized(kEnvironment, change);

  constexpr uint8_t kAccepted = 1;
  constexpr uint32_t kProtocolVersion = 0x04020000;
  constexpr uint32_t kServerVersion = 0x01000000;
  Bytes acknowledgement;
  AppendLe<uint8_t>(acknowledgement, kAccepted);
  AppendBe<uint32_t>(acknowledgement, kProtocolVersion);
  AppendShortText(acknowledgement, "tdsserver");
  AppendBe<uint32_t>(acknowledgement, kServerVersion);
  AddSized(kLoginAck, acknowledgement);
  Done();
}

void Reply::AcknowledgeAttention() { AddDone(kAttention); }

void Reply::Inform(int32_t number, const std::string& text) {
  AddMessage(kInfo, number, 0, text);
  Done();
}

void Reply::Fail(const ServerError& error) {
  AddMessage(kError, static_cast<int32_t>(error.number), kErrorSeverity, error.text);
  AddDone(kFailed);
}

void Reply::Done(std::optional<int32_t> count) { AddDone(count ? kCounted : 0, count.value_or(0)); }

void Reply::Result(std::span<const ResultColumn> columns, std::span<const sqlite::Row> rows) {
  Bytes names;
  Bytes formats;
  for (const ResultColumn& column : columns) {
    AppendShortText(names, column.name);
    AppendFormat(formats, column.type);
  }
  Bytes values;
  for (const sqlite::Row& row : rows) {
    AppendLe<uint8_t>(values, kRow);
    for (size_t i = 0; i < columns.size(); ++i) AppendValue(values, columns[i].type, row[i]);
  }
  AddSized(kColumnNames, names);
  AddSized(kColumnFormats, formats);
  Append(bytes_, values);
  Done(static_cast<int32_t>(rows.size()));
}

ByteView Reply::Finish() {
  if (bytes_.empty()) Done();
  const size_t status = bytes_.size() - kDoneBodySize;
  WriteLe<uint16_t>(bytes_, status, ReadLe<uint16_t>(bytes_, status) & ~kMore);
  return bytes_;
}

void Reply::AddSized(uint8_t token, ByteView body) {
  AppendLe<uint8_t>(bytes_, token);
  AppendLe<uint16_t>(bytes_, static_cast<uint16_t>(body.size()));
  Append(bytes_, body);
}

void Reply::AddMessage(uint8_t token, int32_t number, uint8_t severity, const std::string& text) {
  const std::string_view shown = std::string_view(text).substr(0, kLongestMessage);
  Bytes message;
  AppendLe<int32_t>(message, number);
  AppendLe<uint8_t>(message, 1);  // The state.
  AppendLe<uint8_t>(message, severity);
  AppendLe<uint16_t>(message, static_cast<uint16_t>(shown.size()));
  Append(message, AsBytes(shown));
  AppendShortText(message, "");    // The server.
  AppendShortText(message, "");    // The procedure.
  AppendLe<uint16_t>(message, 1);  // The line.
  AddSized(token, message);
}

void Reply::AddDone(uint16_t status, int32_t count) {
  AppendLe<uint8_t>(bytes_, kDone);
  AppendLe<uint16_t>(bytes_, status | kMore);
  AppendLe<uint16_t>(bytes_, 0);  // The kind of command.
  AppendLe<int32_t>(bytes_, count);
}

}  // namespace qx::tds
