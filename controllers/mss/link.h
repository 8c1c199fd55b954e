// DB-Library as MSSCTL needs it. Nothing else calls FreeTDS.

#pragma once

#include <cstdint>
#include <string_view>

#include "quarrix/controller.h"

struct tds_dblib_loginrec;
struct tds_dblib_dbprocess;

namespace qx::mss {

// The library, started for as long as this exists, and a user's login record.
class Login {
 public:
  Login(const char* user, const char* password, const char* application);
  Login(const Login&) = delete;
  Login& operator=(const Login&) = delete;
  ~Login();

  // Null if there was no memory for it.
  tds_dblib_loginrec* record() const { return record_; }

 private:
  tds_dblib_loginrec* record_;
};

enum class Row { kFound, kNoMore, kFailed };

// A connection to the server, or none. A call that gives `bool` has failed if DB-Library says so,
// or if a message came during it.
class Link {
 public:
  Link() = default;
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;
  ~Link() { Close(); }

  // Names the record that takes the connection's messages, each after `heading`; null for none.
  void ReportTo(CtlErrorRecord* owner, std::string_view heading = {});

  bool Open(const Login& login, const char* server);
  void Close();
  bool is_open() const { return process_ != nullptr; }
  bool IsAlive() const;

  bool Use(const char* database);

  // Sends a batch and moves to its first result.
  bool Execute(std::string_view batch);

  // Discards all that is left of the batch.
  bool MssFlushResults();

  // The batch's last count of rows so far; -1 if it has none.
  int32_t count() const { return count_; }

  // Of the current result. Columns count from 1.
  int ColumnCount() const;
  std::string_view ColumnName(int column) const;
  uint8_t ColumnLetter(int column) const;
  int32_t ColumnLength(int column) const;
  Row NextRow();
  std::string_view Data(int column) const { return Data(column, 0); }  // Empty for a null.
  // The same for a column whose values all have `fixed_length` bytes, which spares asking for the
  // length of each; 0 asks.
  std::string_view Data(int column, size_t fixed_length) const;

  // For the two handlers.
  static void Capture(tds_dblib_dbprocess* process, int32_t number, const char* text, int16_t kind);

 private:
  void NoteCount();

  tds_dblib_dbprocess* process_ = nullptr;
  CtlErrorRecord* owner_ = nullptr;
  std::string_view heading_;
  bool had_message_ = false;
  bool has_rows_ = false;  // That may be unread.
  int32_t count_ = -1;
};

}  // namespace qx::mss
