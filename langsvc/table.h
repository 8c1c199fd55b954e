// Read-only views of the parts of a character table. A table carries no length, so its offsets have
// to be trusted.

#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "langsvc/table_format.h"
#include "platform/bytes.h"
#include "quarrix/langsvc.h"

namespace qx::langsvc {

// Unaligned fields at offsets from one address.
class TableBytes {
 public:
  explicit TableBytes(const void* start) : start_(static_cast<const char*>(start)) {}

 protected:
  const char* At(size_t offset) const { return start_ + offset; }

  template <typename T>
  T Read(size_t offset) const {
    return ReadLe<T>(AsBytes({At(offset), sizeof(T)}), 0);
  }

 private:
  const char* start_;
};

// The text in a field of `size` bytes, which need not hold a terminator.
inline std::string_view FieldText(const char* field, size_t size) {
  const std::string_view text(field, size);
  return text.substr(0, text.find('\0'));
}

class TableSection : TableBytes {
 public:
  using TableBytes::TableBytes;

  uint8_t type() const { return Read<uint8_t>(section::kType); }
  Format entry_format() const { return Read<Format>(section::kEntryFormat); }
  size_t entry_size() const { return SizeOf(entry_format()); }
  const char* data() const { return At(data_offset()); }

  std::optional<TableSection> Next() const {
    const auto offset = Read<uint16_t>(section::kNext);
    if (offset == 0) return std::nullopt;
    return TableSection(At(offset));
  }

  // Every type but a list covers a range of codes.
  uint32_t first_code() const { return Read<uint32_t>(section::kFirstCode); }
  bool Covers(uint32_t code) const {
    return code >= first_code() && code <= Read<uint32_t>(section::kLastCode);
  }

  // An arithmetic section.
  Operation operation() const { return Operation{Read<uint8_t>(section::kOperation)}; }
  uint32_t operand() const {
    switch (entry_format()) {
      case kFormatByte:
        return Read<uint8_t>(data_offset());
      case kFormatUint16:
        return Read<uint16_t>(data_offset());
      case kFormatUint32:
        return Read<uint32_t>(data_offset());
      default:
        return 0;
    }
  }

  // A list.
  size_t key_width() const { return Read<uint8_t>(section::kKeyWidth); }
  size_t record_size() const { return Read<uint8_t>(section::kRecordSize); }

  // The result that follows the wanted key, or null. `order_of(key)` says how a key compares with
  // the wanted one.
  template <typename Order>
  const char* FindRecord(Order order_of) const {
    size_t low = 0;
    size_t high = Read<uint16_t>(section::kRecordCount);
    while (low < high) {
      const size_t middle = low + (high - low) / 2;
      const char* record = data() + middle * record_size();
      const std::strong_ordering order = order_of(std::string_view(record, key_width()));
      if (std::is_eq(order)) return record + key_width();
      if (std::is_lt(order)) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return nullptr;
  }

 private:
  size_t data_offset() const { return Read<uint16_t>(section::kData); }
};

class TableBody : TableBytes {
 public:
  using TableBytes::TableBytes;

  Format output_format() const { return Read<Format>(body::kOutputFormat); }
  NotFoundAction not_found_action() const {
    return NotFoundAction{Read<uint8_t>(body::kNotFoundAction)};
  }

  std::optional<TableSection> FirstSection() const {
    const auto offset = Read<uint16_t>(body::kFirstSection);
    if (offset == 0) return std::nullopt;
    return TableSection(At(offset));
  }
};

// The head of a table or of a directory entry. Only a table has bodies.
class TableHeader : TableBytes {
 public:
  explicit TableHeader(const T3Table* table) : TableBytes(table) {}

  bool HasSignature() const {
    const auto signature = Read<uint16_t>(header::kSignature);
    return signature == kTableSignature || signature == kSwappedTableSignature;
  }

  CharsetId charset() const { return Read<CharsetId>(header::kCharset); }
  TableClass table_class() const { return Read<TableClass>(header::kClass); }
  uint16_t revision() const { return Read<uint16_t>(header::kRevision); }
  uint8_t first_class_byte() const { return Read<uint8_t>(header::kClassBytes); }
  std::string_view Text(TextField field) const { return FieldText(At(field.offset), field.size); }
  TableBody Body() const { return TableBody(At(header::kBody)); }

  // A translate table.
  CharsetId second_charset() const { return Read<CharsetId>(header::kSecondCharset); }
  TableBody ToLmbcsBody() const { return TableBody(At(header::kToLmbcsBody)); }
  TableBody FromLmbcsBody() const {
    return TableBody(At(Read<uint16_t>(header::kFromLmbcsBodyOffset)));
  }
};

inline const T3Table* AsTable(const void* bytes) { return static_cast<const T3Table*>(bytes); }

inline bool IsUsable(const T3Table* table) {
  return table != nullptr && TableHeader(table).HasSignature();
}

}  // namespace qx::langsvc
