/*
 * Builds the reply to a client as one growing run of bytes, to which each statement or request
 * adds its tokens. The client's version picks the layout: 4.2 has texts of one byte per character,
 * and 7.x has UCS-2, with further changes at 7.1 and 7.2. A result is the description of its
 * columns, then its rows, then a DONE with their count. Each DONE is written as if more would
 * follow, and Finish clears that mark in the last one. It counts back from the end to find it, so
 * a DONE must be the last token added.
 */
#include "standins/tds/reply.h"

#include <algorithm>

#include "standins/tds/login.h"
#include "standins/tds/ucs2.h"

namespace qx::tds {
namespace {

enum Token : uint8_t {
  kColumnMetadata = 0x81,
  kColumnNames = 0xA0,
  kColumnFormats = 0xA1,
  kError = 0xAA,
  kInfo = 0xAB,
  kLoginAck = 0xAD,
  kRow = 0xD1,
  kEnvironment = 0xE3,
  kDone = 0xFD,
};

enum Environment : uint8_t { kDatabase = 1, kCharacterSet = 3, kPacketSize = 4, kCollation = 7 };

// These are bits of one field: a counted DONE with more to come has the status 0x11.
enum DoneStatus : uint16_t { kMore = 0x01, kFailed = 0x02, kCounted = 0x10, kAttention = 0x20 };

// The types in which 7.x sends what 4.2 sends as char, binary and text: texts as UCS-2, and
// lengths of two bytes where 4.2 has one.
enum WideForm : uint8_t { kNText = 0x63, kVarBinary = 0xA5, kNVarChar = 0xE7 };

// What follows the token's byte: two bytes of status, two of command and four of count. Finish
// steps back by this much to reach the status, so it has to change together with AddDone.
constexpr size_t kDoneBodySize = 8;
constexpr size_t kWideDoneBodySize = 12;  // From 7.2, whose count has eight bytes.
constexpr uint8_t kErrorSeverity = 16;
constexpr size_t kLongestMessage = 1000;
constexpr int32_t kDatabaseChanged = 5701;

// SQL_Latin1_General_CP1_CI_AS: the locale 0x409, case-insensitive, sort order 52.
constexpr uint8_t kCollationBytes[] = {0x09, 0x04, 0xD0, 0x00, 0x34};
constexpr std::string_view kPacketBytes = "4096";  // As Channel cuts them.

ByteView CollationBytes() { return std::as_bytes(std::span(kCollationBytes)); }

// Cuts the text at 255 bytes, the most that its one-byte count can tell. It does not widen the
// text, so it serves the 4.2 tokens alone.
void AppendShortText(Bytes& bytes, std::string_view text) {
  text = text.substr(0, UINT8_MAX);
  AppendLe<uint8_t>(bytes, static_cast<uint8_t>(text.size()));
  Append(bytes, AsBytes(text));
}

// The value of the form is itself the type's byte. A short type has a length of one byte after it,
// a long one a length of four bytes and the name of a table.
void AppendFormat42(Bytes& formats, const ColumnType& type) {
  constexpr uint16_t kNullable = 0x0001;
  AppendLe<uint16_t>(formats, 0);  // No user type.
  AppendLe<uint16_t>(formats, kNullable);
  AppendLe<uint8_t>(formats, static_cast<uint8_t>(type.form));
  if (!type.is_long()) return AppendLe<uint8_t>(formats, static_cast<uint8_t>(type.length));
  AppendLe<int32_t>(formats, type.length);
  AppendLe<uint16_t>(formats, 0);  // No table name.
}

// The type, its greatest length in bytes and, for texts from 7.1, the collation.
void AppendTypeInfo7(Bytes& metadata, const ColumnType& type, Version version) {
  const bool is_text = type.form == Form::kChar || type.form == Form::kText;
  switch (type.form) {
    case Form::kChar:
      AppendLe<uint8_t>(metadata, kNVarChar);
      // The length is declared in characters but sent in bytes, so a varchar(255) is announced as
      // 510.
      AppendLe<uint16_t>(metadata, static_cast<uint16_t>(2 * type.length));
      break;
    case Form::kBinary:
      AppendLe<uint8_t>(metadata, kVarBinary);
      AppendLe<uint16_t>(metadata, static_cast<uint16_t>(type.length));
      break;
    case Form::kText:
      AppendLe<uint8_t>(metadata, kNText);
      AppendLe<int32_t>(metadata, 2 * type.length);
      break;
    case Form::kImage:
      AppendLe<uint8_t>(metadata, static_cast<uint8_t>(type.form));
      AppendLe<int32_t>(metadata, type.length);
      break;
    default:
      AppendLe<uint8_t>(metadata, static_cast<uint8_t>(type.form));
      // These types have neither a collation nor a table name, so nothing may follow their length.
      return AppendLe<uint8_t>(metadata, static_cast<uint8_t>(type.length));
  }
  if (is_text && version >= Version::k71) Append(metadata, CollationBytes());
  if (!type.is_long()) return;
  // No table name: from 7.2 a count of its parts, before that its length.
  if (version >= Version::k72) return AppendLe<uint8_t>(metadata, 0);
  AppendLe<uint16_t>(metadata, 0);
}

}  // namespace

// The changes of the environment go before the acknowledgement: the packet size for 7.x, the
// collation from 7.1, and the character set for 4.2.
void Reply::AcceptLogin() {
  if (is_wide()) {
    Bytes size;
    AppendUcs2(size, kPacketBytes);
    AddEnvironment(kPacketSize, size, size);
    if (version_ >= Version::k71) AddEnvironment(kCollation, CollationBytes(), {});
  } else {
    Bytes change;
    AppendLe<uint8_t>(change, kCharacterSet);
    AppendShortText(change, "iso_1");
    AppendShortText(change, "");
    AddSized(kEnvironment, change);
  }

  constexpr uint8_t kAccepted = 1;
  constexpr uint32_t kServerVersion = 0x01000000;
  Bytes acknowledgement;
  AppendLe<uint8_t>(acknowledgement, kAccepted);
  // The two version numbers go highest byte first, unlike the little-endian numbers elsewhere in
  // the reply: 0x71000001 is sent as 71 00 00 01.
  AppendBe<uint32_t>(acknowledgement, VersionNumber(version_));
  AppendText(acknowledgement, "tdsserver");
  AppendBe<uint32_t>(acknowledgement, kServerVersion);
  AddSized(kLoginAck, acknowledgement);
  Done();
}

void Reply::AcknowledgeAttention() { AddDone(kAttention); }

// Adds no DONE of its own. Were Finish called right after it, the bytes taken for a status would
// be part of the message.
void Reply::ChangeDatabase(const std::string& name, const std::string& previous) {
  if (is_wide()) {
    Bytes now;
    Bytes before;
    AppendUcs2(now, name);
    AppendUcs2(before, previous);
    AddEnvironment(kDatabase, now, before);
  }
  AddMessage(kInfo, kDatabaseChanged, 0, "The database is now '" + name + "'.");
}

void Reply::Fail(const ServerError& error) {
  AddMessage(kError, static_cast<int32_t>(error.number), kErrorSeverity, error.text);
  AddDone(kFailed);
}

// What matters is whether a count is given, not its value: a result without rows is marked as
// counted with 0, while a plain Done() sends a 0 without that mark.
void Reply::Done(std::optional<int32_t> count) { AddDone(count ? kCounted : 0, count.value_or(0)); }

void Reply::Result(std::span<const ResultColumn> columns, std::span<const sqlite::Row> rows) {
  if (is_wide()) {
    AddResult7(columns, rows);
  } else {
    AddResult42(columns, rows);
  }
  Done(static_cast<int32_t>(rows.size()));
}

// The view shows bytes_ itself, so it holds only while the reply lives and gets no further tokens.
ByteView Reply::Finish() {
  // A reply to which nothing was added still needs a DONE, and the step back below needs its
  // bytes.
  if (bytes_.empty()) Done();
  const bool has_long_count = version_ >= Version::k72;
  // Up to 7.1 a DONE has nine bytes, so its status begins eight before the end, just after the
  // token's byte. From 7.2 it has thirteen, and the step is twelve.
  const size_t status = bytes_.size() - (has_long_count ? kWideDoneBodySize : kDoneBodySize);
  WriteLe<uint16_t>(bytes_, status, ReadLe<uint16_t>(bytes_, status) & ~kMore);
  return bytes_;
}

// The size is sent in two bytes and is not checked, so a body has to stay within 65535 bytes.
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
  AppendText(message, shown, sizeof(uint16_t));
  AppendText(message, "");  // The server.
  AppendText(message, "");  // The procedure.
  if (version_ >= Version::k72) {
    AppendLe<int32_t>(message, 1);  // The line.
  } else {
    AppendLe<uint16_t>(message, 1);
  }
  AddSized(token, message);
}

void Reply::AddDone(uint16_t status, int32_t count) {
  AppendLe<uint8_t>(bytes_, kDone);
  AppendLe<uint16_t>(bytes_, status | kMore);
  AppendLe<uint16_t>(bytes_, 0);  // The kind of command.
  if (version_ >= Version::k72) {
    AppendLe<int64_t>(bytes_, count);
  } else {
    AppendLe<int32_t>(bytes_, count);
  }
}

// A change of the environment: the kind, then the new value and the old, each with its length.
void Reply::AddEnvironment(uint8_t kind, ByteView now, ByteView before) {
  // Texts arrive here as UCS-2 and are counted in characters, so "4096" is eight bytes with a
  // count of 4. The collation is plain bytes and counts as 5. The count has one byte, so a value
  // may have at most 255 of either.
  const bool is_text = kind != kCollation;
  Bytes change;
  AppendLe<uint8_t>(change, kind);
  for (const ByteView value : {now, before}) {
    AppendLe<uint8_t>(change, static_cast<uint8_t>(is_text ? value.size() / 2 : value.size()));
    Append(change, value);
  }
  AddSized(kEnvironment, change);
}

// Names and formats are separate tokens that match by position, so both are filled in one pass
// over the columns. All parts are built aside, so a value that AppendValue refuses throws before
// bytes_ has changed.
void Reply::AddResult42(std::span<const ResultColumn> columns, std::span<const sqlite::Row> rows) {
  Bytes names;
  Bytes formats;
  for (const ResultColumn& column : columns) {
    AppendShortText(names, column.name);
    AppendFormat42(formats, column.type);
  }
  Bytes values;
  for (const sqlite::Row& row : rows) {
    AppendLe<uint8_t>(values, kRow);
    // The columns set the pace, so a row must hold at least as many values as there are columns,
    // in the same order.
    for (size_t i = 0; i < columns.size(); ++i) AppendValue(values, columns[i].type, row[i]);
  }
  AddSized(kColumnNames, names);
  AddSized(kColumnFormats, formats);
  Append(bytes_, values);
}

// One token describes names and types together, and it begins with the number of columns rather
// than a size in bytes. That is why it is written straight into bytes_ and not through AddSized.
void Reply::AddResult7(std::span<const ResultColumn> columns, std::span<const sqlite::Row> rows) {
  constexpr uint16_t kNullable = 0x0001;
  AppendLe<uint8_t>(bytes_, kColumnMetadata);
  AppendLe<uint16_t>(bytes_, static_cast<uint16_t>(columns.size()));
  for (const ResultColumn& column : columns) {
    if (version_ >= Version::k72) {
      AppendLe<uint32_t>(bytes_, 0);  // No user type.
    } else {
      AppendLe<uint16_t>(bytes_, 0);
    }
    AppendLe<uint16_t>(bytes_, kNullable);
    AppendTypeInfo7(bytes_, column.type, version_);
    AppendText(bytes_, column.name);
  }
  for (const sqlite::Row& row : rows) {
    AppendLe<uint8_t>(bytes_, kRow);
    for (size_t i = 0; i < columns.size(); ++i) AppendWideValue(bytes_, columns[i].type, row[i]);
  }
}

void Reply::AppendText(Bytes& bytes, std::string_view text, size_t count_size) const {
  // The cut and the count go by characters, before UCS-2 doubles them: "tdsserver" has a count of
  // 9 and takes 18 bytes at 7.x.
  text = text.substr(0, count_size == 1 ? UINT8_MAX : UINT16_MAX);
  if (count_size == 1) {
    AppendLe<uint8_t>(bytes, static_cast<uint8_t>(text.size()));
  } else {
    AppendLe<uint16_t>(bytes, static_cast<uint16_t>(text.size()));
  }
  if (is_wide()) return AppendUcs2(bytes, text);
  Append(bytes, AsBytes(text));
}

}  // namespace qx::tds
