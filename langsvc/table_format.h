// The layout of character tables and their directory, shared by the library and the generator.
// docs/langsvc-tables.md describes it. Numbers are little-endian, except the keys of a list.

#pragma once

#include <cstddef>
#include <cstdint>

namespace qx::langsvc {

inline constexpr uint16_t kTableSignature = 0x3354;  // "T3"
inline constexpr uint16_t kSwappedTableSignature = 0x5433;
inline constexpr uint16_t kRevision = 0x0100;  // Of the library and of the tables that it carries.

// A zero-terminated text in a field of fixed size.
struct TextField {
  size_t offset;
  size_t size;
};

// Offsets from the start of a table.
namespace header {
inline constexpr size_t kSignature = 0;
inline constexpr TextField kName{2, 126};
inline constexpr size_t kCharset = 130;
inline constexpr size_t kClass = 132;
inline constexpr size_t kRevision = 134;
inline constexpr TextField kCountries{136, 24};
inline constexpr TextField kLanguages{160, 24};
inline constexpr size_t kClassBytes = 184;
inline constexpr size_t kBody = 192;

// A translate table goes on with these in place of the single body.
inline constexpr TextField kReverseName{192, 128};
inline constexpr size_t kSecondCharset = 320;
inline constexpr size_t kFromLmbcsBodyOffset = 322;
inline constexpr size_t kToLmbcsBody = 326;
}  // namespace header

// A directory entry is the first bytes of a table and then the table's resource name.
namespace directory {
inline constexpr size_t kHeaderSize = 322;
inline constexpr TextField kResourceName{kHeaderSize, 256};
inline constexpr size_t kEntrySize = kResourceName.offset + kResourceName.size;
inline constexpr size_t kTableCount = 38;
inline constexpr size_t kPaddedSize = 22016;
inline constexpr char kResourceNumberMark = '#';
}  // namespace directory

// Offsets from the start of a body.
namespace body {
inline constexpr size_t kOutputFormat = 0;
inline constexpr size_t kNotFoundAction = 1;
inline constexpr size_t kFirstSection = 2;
inline constexpr size_t kHeaderSize = 4;
}  // namespace body

// Offsets from the start of a section.
namespace section {
inline constexpr size_t kType = 0;
inline constexpr size_t kEntryFormat = 1;
inline constexpr size_t kNext = 2;
inline constexpr size_t kData = 4;

inline constexpr size_t kFirstCode = 6;
inline constexpr size_t kLastCode = 10;
inline constexpr size_t kRangeHeaderSize = 14;
inline constexpr size_t kOperation = 14;
inline constexpr size_t kArithmeticHeaderSize = 16;

inline constexpr size_t kRecordCount = 6;
inline constexpr size_t kKeyWidth = 8;
inline constexpr size_t kRecordSize = 9;
inline constexpr size_t kListHeaderSize = 10;
}  // namespace section

enum SectionType : uint8_t { SECTION_RANGE, SECTION_LIST, SECTION_CONSTANT, SECTION_ARITHMETIC };

// The format of a section's entries, or of a body's output. Any other value is a plain size.
using Format = uint8_t;
inline constexpr Format kFormatByte = 0x01;
inline constexpr Format kFormatAsEntry = 0x24;
inline constexpr Format kFormatOneCharacter = 0x43;
inline constexpr Format kFormatTwoCharacters = 0x44;
inline constexpr Format kFormatThreeCharacters = 0x45;
inline constexpr Format kFormatUint16 = 0x82;
inline constexpr Format kFormatUint32 = 0x84;

constexpr size_t SizeOf(Format format) { return format & 0x1F; }

// What a lookup gives for a character that no section covers. Any other value is kFail.
enum class NotFoundAction : uint8_t {
  kFail,
  kCopy,
  kFalse,
  kTrue,
  kEmptyText,
  kZeroUint16,
  kZeroUint32,
};

// What an arithmetic section does to a code. Any other value is kIdentity.
enum class Operation : uint8_t {
  kIdentity,
  kBytesToKey,
  kAdd,
  kSubtract,
  kMultiply,
  kDivide,
  kShiftLeft,
  kShiftRight,
  kAnd,
  kOr,
  kAddGroup,
  kRemoveGroup,
};

// In the registry tables a charset's value is four hexadecimal digits and a terminator.
inline constexpr size_t kRegistryValueSize = 5;

// The values from here stand for a version of LMBCS together with an optimization group.
inline constexpr uint16_t kRegistryLmbcsGroups = 0x0200;
inline constexpr uint16_t kRegistryLmbcs11Groups = 0x0220;
inline constexpr uint16_t kRegistryGroupCount = 0x20;

}  // namespace qx::langsvc
