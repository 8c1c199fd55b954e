// A position in a caller's text that cannot leave the text.
//
// A text is bounded by a count of characters, a count of bytes, or its terminator. Every algorithm
// of the library is written against a Cursor and so serves all three. Copy one to look ahead.
//
// A character ends early at the bound or at a zero byte. What there is of it counts as one short
// character, so a cursor always advances.

#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "langsvc/encoding.h"
#include "langsvc/info_record.h"
#include "langsvc/lookup.h"

namespace qx::langsvc {

// The size of the LMBCS character that starts with `first`, if the text holds all of it.
inline size_t ClsCharBytes(const InfoRecord& record, uint8_t first) {
  if (IsGroupByte(first)) return IsDoubleByteGroup(first) ? 3 : 2;
  const bool is_lead_byte = IsHighByte(first) && IsDoubleByteGroup(record.group) &&
                            ClsIsLeadByte(record.group, TableOf(record, TABLE_LEAD_BYTE), first);
  return is_lead_byte ? 2 : 1;
}

class Cursor {
 public:
  static constexpr size_t kUnlimited = std::numeric_limits<size_t>::max();

  // These take an export's arguments, and give nothing for a null text or a bad handle.
  static std::optional<Cursor> Characters(const char* text, TxsCount count, InfoHandle handle) {
    return Open(text, count, &Cursor::characters_left_, handle);
  }
  static std::optional<Cursor> Bytes(const char* text, TxsCount count, InfoHandle handle) {
    return Open(text, count, &Cursor::bytes_left_, handle);
  }
  static std::optional<Cursor> Terminated(const char* text, InfoHandle handle) {
    return Bytes(text, TXS_TERMINATED, handle);
  }
  // Also gives nothing when `end` lies before `start`.
  static std::optional<Cursor> Between(const char* start, const char* end, InfoHandle handle) {
    const InfoRecord* record = Resolve(handle);
    if (!start || !end || end < start || !record) return std::nullopt;
    return Cursor({start, end}, *record);
  }

  Cursor(std::string_view text, const InfoRecord& record)
      : position_(text.data()), bytes_left_(text.size()), record_(&record) {}

  // If the record is a Unicode one, takes the text as 16-bit units from now on: a zero byte then
  // ends neither a character nor the text. Without this, every text has the shape of LMBCS.
  void UseUnitsForUnicode() { wide_ = IsUnicode(record_->charset); }

  const char* position() const { return position_; }
  // Nothing, but at the cursor's place, which callers measure from.
  std::string_view Here() const { return {position_, position_}; }
  const InfoRecord& record() const { return *record_; }
  bool terminated() const { return terminated_; }
  bool wide() const { return wide_; }

  bool CountUsedUp() const { return bytes_left_ == 0 || characters_left_ == 0; }
  bool AtEnd() const { return CountUsedUp() || (terminated_ && AtZero()); }
  bool AtLastCountedCharacter() const { return characters_left_ == 1; }

  // These need a count that is not used up.
  uint8_t First() const { return *position_; }
  bool AtAscii() const { return !wide_ && IsAsciiByte(First()); }
  bool AtZero() const {
    return First() == 0 && (!wide_ || (bytes_left_ >= kUnitSize && position_[1] == 0));
  }

  // The next `size` bytes, or as many of them as can be one character. Not for use at the end.
  std::string_view Ahead(size_t size) const {
    size = std::min(size, bytes_left_);
    if (wide_) return {position_, size};
    size_t length = 1;
    while (length < size && First() != 0 && position_[length] != 0) ++length;
    return {position_, length};
  }

  void Advance(size_t bytes, size_t characters) {
    position_ += bytes;
    bytes_left_ -= bytes;
    characters_left_ -= characters;
  }
  void Advance(const Character& character) { Advance(character.bytes.size(), character.count); }

  // The next LMBCS character, which is empty at the end. In a counted text a zero byte is one.
  std::string_view Peek() const {
    return AtEnd() ? Here() : Ahead(ClsCharBytes(*record_, First()));
  }
  std::string_view Take() {
    const std::string_view character = Peek();
    if (!character.empty()) Advance(character.size(), 1);
    return character;
  }

  // Takes the ASCII characters that come next, along with the zero bytes of a counted text.
  std::string_view TakeAscii(size_t most = kUnlimited);

  // Steps over `count` LMBCS characters, or to the end, and returns how many it passed.
  size_t Skip(size_t count);

  // Everything from here to the end, without the terminator.
  std::string_view Rest() const;

  // The last character of Rest().
  std::string_view Last() const;

 private:
  static std::optional<Cursor> Open(const char* text, TxsCount count, size_t Cursor::*bound,
                                    InfoHandle handle) {
    const InfoRecord* record = Resolve(handle);
    if (!text || !record) return std::nullopt;
    Cursor cursor({text, text}, *record);
    cursor.bytes_left_ = kUnlimited;
    cursor.terminated_ = count == TXS_TERMINATED;
    if (!cursor.terminated_) cursor.*bound = count;
    return cursor;
  }

  const char* position_;
  size_t bytes_left_;
  size_t characters_left_ = kUnlimited;
  const InfoRecord* record_;
  bool terminated_ = false;
  bool wide_ = false;
};

// The text that a caller's cursor argument points at; null if the argument is.
inline const char* TextAt(const char* const* cursor) { return cursor ? *cursor : nullptr; }

// A length as the interface reports it.
constexpr uint16_t Saturated(size_t length) {
  return static_cast<uint16_t>(std::min<size_t>(length, std::numeric_limits<uint16_t>::max()));
}

// Stores a length that the caller may not have asked for.
inline void Report(uint16_t* optional_length, size_t length) {
  if (optional_length) *optional_length = Saturated(length);
}

// Moves a caller's cursor in either direction and returns the distance.
inline uint16_t MoveTo(const char** cursor, const char* position) {
  const size_t distance = position < *cursor ? *cursor - position : position - *cursor;
  *cursor = position;
  return Saturated(distance);
}

}  // namespace qx::langsvc
