// The statement that is being written, and the way from the host's blocks into it. Whatever goes
// wrong here raises its code; the text is NUL-terminated at all times.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sqlgen/dialect.h"
#include "support/numbers/field.h"

namespace qx::sqlgen {

// What the host is told about a block that is locked.
enum class LockKind : int16_t { kArray = 0, kName = 1, kConstant = 2 };

class SqlWriter {
 public:
  // `buffer` must have room for the terminator at least.
  SqlWriter(const Dialect& dialect, std::span<char> buffer);

  const Dialect& dialect() const { return dialect_; }
  size_t length() const { return length_; }

  // Appends tokens, numbers and texts that are in the source's code page already.
  template <typename... Pieces>
  void Put(const Pieces&... pieces) {
    (PutPiece(pieces), ...);
  }

  // Appends an LMBCS text that is SQL by design, such as an option text.
  void PutSql(const char* text) { PutPiece(ToNative(text)); }

  // Append an LMBCS text once it has proved to be only a name. All but the last let the dialect
  // prepare it. That of a column or a table must not be empty.
  void PutName(HostRef name);
  void PutColumnName(HostRef name);
  void PutTableName(HostRef name);
  void PutNameAsGiven(std::string_view name) { PutCheckedName(name, name); }

  // Appends an LMBCS text in quotes, in the form that the dialect gives it.
  void PutQuoted(const char* text);

  // Puts a token in front of what has been written from `position` on.
  void Insert(size_t position, Token token);
  // Takes back what has been written from `position` on.
  void Rewind(size_t position);

  std::string ToNative(const char* text) const;

  bool IsPresent(HostRef block) const { return block != host_.null_ref; }

  template <typename T>
  T* Lock(HostRef block, LockKind kind = LockKind::kArray) const {
    return static_cast<T*>(LockBlock(block, kind));
  }

  // The indexes of an `ItemList`.
  std::span<const int16_t> LockList(HostRef list) const;

  // An option text, or null when there is none.
  const char* LockOptions(HostRef text) const;

 private:
  void PutPiece(Token token) { PutPiece(dialect_.tokens()[token]); }
  void PutPiece(const NumText& number);
  void PutPiece(std::string_view text);
  void PutCheckedName(std::string_view name, std::string_view checked_part);
  void Splice(size_t position, std::string_view text);
  void* LockBlock(HostRef block, LockKind kind) const;

  const Dialect& dialect_;
  const HostServices& host_;
  std::span<char> buffer_;
  size_t length_ = 0;
};

}  // namespace qx::sqlgen
