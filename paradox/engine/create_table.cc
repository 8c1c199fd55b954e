// Creating tables. A new .DB or .PX file is a header and nothing else.

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <utility>

#include "paradox/engine/codecs.h"
#include "paradox/engine/engine.h"
#include "paradox/engine/file_io.h"
#include "paradox/engine/file_names.h"
#include "paradox/engine/header.h"
#include "paradox/engine/index_entry.h"
#include "paradox/engine/sort_order.h"
#include "platform/ascii.h"

namespace qx::paradox {
namespace {

constexpr size_t kMaxFieldCount = 255;
// AppendDescriptors stores a field's size in a single byte, so no field can have more than 255.
constexpr int kMaxAlphaSize = 255;
constexpr int kMaxBlobPrefixSize = 240;
constexpr int kMaxHeapRecordSize = 4000;
// Three such records take 4050 bytes, which leaves 46 of a 4 KB block for its head.
constexpr int kMaxKeyedRecordSize = 1350;
// Must stay in ascending order, because PxBuildHeader searches it with lower_bound.
constexpr std::array<size_t, 4> kHeaderSizes = {2048, 4096, 8192, 10240};

constexpr uint8_t kVersion35 = 4;
constexpr uint8_t kVersion40 = 9;

// Constants of the format that nothing reads.
constexpr uint8_t kTableTag35 = 0x20;
constexpr uint8_t kTableTag40 = 0x42;
constexpr uint8_t kIndexTag35 = 0x22;
constexpr uint8_t kIndexTag40 = 0x43;
constexpr uint32_t kNewTableCounters = 0x00D3D400;
constexpr int kIndexCounterBase = 212;
constexpr uint16_t kTableMark = 0x0F1F;
constexpr uint32_t kUnusedProtection35 = 0xFF00FF00;
constexpr uint32_t kExtensionMarks = 0x01090109;
constexpr uint16_t kExtensionFlags = 0x0101;
constexpr size_t kUsedByExtension = 38;  // Whatever the length of the sort order's name.

// A file to create. The fields of an index are its table's key fields.
struct NewFile {
  std::string name;
  uint8_t type = kHeapTableType;
  // Only a view: the caller's array has to outlive the creation of the file.
  std::span<const PxFieldSpec> fields;
  int key_count = 0;
  bool layout_40 = false;

  bool is_index() const { return type == kPrimaryIndexType; }
  // An index goes without the extension even in the 4.0 layout.
  bool has_extension() const { return layout_40 && !is_index(); }
};

const SortOrder& SelectedSortOrder() {
  const bool known = PxSortSelector >= 0 && PxSortSelector < std::ssize(kSortOrders);
  return kSortOrders[known ? PxSortSelector : int{kPxSortAscii}];
}

// The number after any blanks; 0 if there is none or it is out of all range.
int PxParseDigits(std::string_view text) {
  text = Trim(text, " ");
  uint16_t value = 0;
  // On overflow from_chars leaves `value` alone, so "70000" gives 0, which StoredSize then refuses
  // as too small. Whatever follows the digits is ignored.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

PxResult<int> StoredSize(const FieldType& type, std::string_view type_text) {
  if (type.kind == FieldType::Kind::kFixed) return int{type.fixed_size};
  const bool is_blob = type.kind == FieldType::Kind::kBlob;
  // Skips the type letter: "A25" declares 25. For a BLOB field the number is only the part of the
  // value kept in the record, and the descriptor's size comes on top.
  const int declared = PxParseDigits(type_text.substr(1));
  const int largest = is_blob ? kMaxBlobPrefixSize : kMaxAlphaSize;
  if (declared < 1 || declared > largest) return PXE_BAD_NAME;
  return is_blob ? declared + kBlobDescriptorSize : declared;
}

// Gives the sum of the field sizes.
PxResult<int> AppendDescriptors(const NewFile& file, Bytes& header) {
  const int limit = file.type == kHeapTableType ? kMaxHeapRecordSize : kMaxKeyedRecordSize;
  int total = 0;
  for (const PxFieldSpec& field : file.fields) {
    const char letter = field.type.empty() ? '\0' : AsciiUpper(field.type.front());
    const FieldType* type = FieldTypeWithLetter(letter);
    if (type == nullptr) return PXE_WRONG_MODE;
    // This also refuses a BLOB field as a key. The table's own header accepts it in the 4.0
    // layout, but the index has no extension, so the index fails and the table goes with it.
    if (type->kind == FieldType::Kind::kBlob && !file.has_extension()) return PXE_WRONG_MODE;
    PX_TRY_ASSIGN(const int size, StoredSize(*type, field.type));
    total += size;
    // Checked after every field, so the total cannot run far past the limit however many fields
    // follow.
    if (total > limit) return PXE_BAD_ARGUMENT;
    AppendLe<uint8_t>(header, type->code);
    AppendLe<uint8_t>(header, static_cast<uint8_t>(size));
  }
  return total;
}

PxResultCode AppendFileName(const NewFile& file, Bytes& header) {
  if (file.name.size() > kFileNameSize) return PXE_BAD_NAME;
  // A table has one pointer more than it has fields, an index just one: three fields make four
  // pointers in the table.
  const size_t pointers = 1 + (file.is_index() ? 0 : file.fields.size());
  header.resize(header.size() + pointers * kPointerSize + kFileNameSize);
  // The name goes into the last bytes of the space just added, behind the pointers. One of exactly
  // kFileNameSize characters fits, without a zero byte after it.
  PxCopyPadded(AsciiUpper(file.name), ByteSpan(header).last(kFileNameSize));
  return PXE_OK;
}

void AppendText(Bytes& header, std::string_view text) {
  Append(header, AsBytes(text));
  header.push_back(std::byte{0});
}

bool PxIsBlankName(std::string_view name) {
  // A name that starts with 30 blanks counts as blank whatever comes later, and so gives
  // PXE_WRONG_MODE and not the PXE_BAD_NAME of a name that is too long.
  constexpr size_t kExaminedLength = 30;
  return Trim(name.substr(0, kExaminedLength), " \t").empty();
}

PxResultCode AppendFieldNames(std::span<const PxFieldSpec> fields, Bytes& header) {
  for (auto field = fields.begin(); field != fields.end(); ++field) {
    const std::string_view name = field->name;
    // Looks only at the fields before this one. When none matches, find returns its end, which is
    // `field` itself.
    const bool repeated =
        std::ranges::find(fields.begin(), field, name, &PxFieldSpec::name) != field;
    if (PxIsBlankName(name) || repeated) return PXE_WRONG_MODE;
    // Names are stored one after another, each ended by a zero byte, so a zero inside one would
    // shift all the names behind it.
    if (name.size() > kMaxFieldNameLength || name.find('\0') != std::string_view::npos) {
      return PXE_BAD_NAME;
    }
    AppendText(header, name);
  }
  return PXE_OK;
}

// Notes in the extension where the next part of the header begins.
void NotePosition(Bytes& header, size_t offset) {
  // Positions count from the end of the basic head, so this has to run before the part is
  // appended. With 300 bytes behind the head, it notes 300.
  WriteLe<uint16_t>(header, offset, static_cast<uint16_t>(header.size() - head::kSize));
}

void AddExtension(uint16_t field_count, uint32_t creation_time, Bytes& header) {
  WriteLe<uint32_t>(header, head::kProtection35, kUnusedProtection35);
  WriteLe<uint16_t>(header, head::kExtensionLength, head::kExtendedSize - head::kSize);
  WriteLe<uint32_t>(header, head::kExtensionMarks, kExtensionMarks);
  WriteLe<uint32_t>(header, head::kCreationTime, creation_time);
  // Fields are numbered from 1, so a table with three fields has 4 as its next number.
  WriteLe<uint16_t>(header, head::kNextFieldNumber, field_count + 1);
  WriteLe<uint16_t>(header, head::kCodePage, PxDosCodePage());
  WriteLe<uint16_t>(header, head::kExtensionFlags, kExtensionFlags);

  NotePosition(header, head::kFieldNumbersPosition);
  for (uint16_t number = 1; number <= field_count; ++number) AppendLe<uint16_t>(header, number);
  NotePosition(header, head::kSortOrderNamePosition);
  AppendText(header, SelectedSortOrder().name);
}

PxResultCode AddTableParts(const NewFile& file, uint32_t creation_time, Bytes& header) {
  PX_TRY(AppendFieldNames(file.fields, header));
  // Taken before AddExtension appends the field numbers, which are added by hand below; taken
  // later, it would count them twice.
  size_t used_length = header.size();
  if (file.has_extension()) {
    const auto field_count = static_cast<uint16_t>(file.fields.size());
    used_length -= head::kExtendedSize - head::kSize;
    // With three fields this adds 6 bytes for their numbers and the fixed 38.
    used_length += field_count * sizeof(uint16_t) + kUsedByExtension;
    AddExtension(field_count, creation_time, header);
  }
  WriteLe<uint8_t>(header, head::kLayoutTag, file.layout_40 ? kTableTag40 : kTableTag35);
  WriteLe<uint16_t>(header, head::kKeyCount, static_cast<uint16_t>(file.key_count));
  WriteLe<uint32_t>(header, head::kCounters, kNewTableCounters);
  WriteLe<uint16_t>(header, head::kTableMark, kTableMark);
  WriteLe<uint32_t>(header, head::kUsedLength, static_cast<uint32_t>(used_length));
  return PXE_OK;
}

void AddIndexParts(const NewFile& file, Bytes& header) {
  const SortOrder& order = SelectedSortOrder();
  const int sum = kIndexCounterBase + order.mark + order.family;
  // A sum over 255 has its carry added back in at the low end. If mark and family came to 50, 262
  // would become 263, which is stored as 7.
  const int carry = sum > std::numeric_limits<uint8_t>::max() ? 1 : 0;
  WriteLe<uint8_t>(header, head::kCounters, static_cast<uint8_t>(sum + carry));
  WriteLe<uint8_t>(header, head::kCounters + 1, 1);
  WriteLe<uint8_t>(header, head::kLayoutTag, file.layout_40 ? kIndexTag40 : kIndexTag35);
  WriteLe<uint16_t>(header, head::kRootBlock, 1);
  if (file.layout_40) {
    // The length is that of the parts alone, so it must be noted before PxBuildHeader rounds the
    // header up.
    WriteLe<uint16_t>(header, head::kUsedLength, static_cast<uint16_t>(header.size()));
  }
}

// The smallest of 2, 3 and 4 KB that holds one record of a heap table, or else three items.
uint8_t BlockKilobytesFor(uint8_t file_type, int item_size) {
  constexpr size_t kSmallestBlockKilobytes = 2;
  constexpr size_t kLargestBlockKilobytes = 4;
  constexpr int kItemsInKeyedBlock = 3;
  const int items = file_type == kHeapTableType ? 1 : kItemsInKeyedBlock;
  // Three items of 1350 bytes need 4050 and the head, which makes 4 KB. Three of 100 would fit in
  // 1 KB but still get 2.
  const size_t needed = kBlockHeadSize + item_size * items;
  return static_cast<uint8_t>(std::clamp<size_t>((needed + kKilobyte - 1) / kKilobyte,
                                                 kSmallestBlockKilobytes, kLargestBlockKilobytes));
}

PxResult<Bytes> PxBuildHeader(const NewFile& file, uint32_t creation_time) {
  // The parts are appended behind this head in the order in which they stand in the file, while
  // the head's own fields are written into place by offset.
  Bytes header(file.has_extension() ? head::kExtendedSize : head::kSize);
  PX_TRY_ASSIGN(int item_size, AppendDescriptors(file, header));
  PX_TRY(AppendFileName(file, header));
  if (file.is_index()) {
    // An index item is the key fields followed by the entry's words, so the sum of the field sizes
    // is not yet its length.
    item_size += kEntryWordsSize;
    AddIndexParts(file, header);
  } else {
    PX_TRY(AddTableParts(file, creation_time, header));
  }
  // Takes the first size that is large enough: 2049 bytes become 4096. The parts must all be in by
  // now, since kHeaderSize records the result.
  header.resize(*std::ranges::lower_bound(kHeaderSizes, header.size()));

  WriteLe<uint16_t>(header, head::kItemSize, static_cast<uint16_t>(item_size));
  WriteLe<uint16_t>(header, head::kHeaderSize, static_cast<uint16_t>(header.size()));
  WriteLe<uint8_t>(header, head::kFileType, file.type);
  WriteLe<uint8_t>(header, head::kBlockKilobytes, BlockKilobytesFor(file.type, item_size));
  WriteLe<uint16_t>(header, head::kFieldCount, static_cast<uint16_t>(file.fields.size()));
  WriteLe<uint8_t>(header, head::kSortOrder, SelectedSortOrder().mark);
  WriteLe<uint8_t>(header, head::kVersion, file.layout_40 ? kVersion40 : kVersion35);
  WriteLe<uint32_t>(header, head::kChangeStamp, 1);
  return header;
}

// Creates and writes the file, and finishes it only if `then` succeeds as well.
template <typename Then>
PxResultCode CreateFile(const NewFile& description, Then then) {
  // Checked before PxCreateFile truncates anything, so a bad field count leaves an existing file
  // as it was. Errors found in PxBuildHeader come too late for that.
  if (description.fields.empty() || description.fields.size() > kMaxFieldCount) {
    return PXE_BAD_ARGUMENT;
  }
  PX_TRY_ASSIGN(File created,
                PxCreateFile(description.name, platform::IfExists::kTruncate, kPxExclusive));
  UnfinishedFile unfinished(std::move(created));
  File& file = unfinished.file();
  // The header holds the file's own timestamp as creation time, so the file has to exist before
  // its header can be built.
  PX_TRY_ASSIGN(const Bytes header, PxBuildHeader(description, PxFileTimestamp(file)));
  PX_TRY(PxWriteAt(file, 0, header));
  PX_TRY(PxCommitFile(file));
  // For a keyed table this creates the whole index. Finish comes after it, so a failed index
  // leaves the table unfinished, and it is not kept.
  PX_TRY(then());
  return unfinished.Finish();
}

PxResultCode CreateFile(const NewFile& description) {
  return CreateFile(description, [] { return PXE_OK; });
}

}  // namespace

PxResultCode PxCreateHeapTable(std::string_view path, std::span<const PxFieldSpec> fields,
                               int version_code) {
  return Guarded([&] {
    NewFile table = {.fields = fields, .layout_40 = version_code == kPxVersion40};
    PX_TRY_ASSIGN(table.name, FileNameOf(path, kTableExtension));
    return CreateFile(table);
  });
}

PxResultCode PxCreateKeyedTable(std::string_view path, std::span<const PxFieldSpec> fields,
                                int key_count, int version_code) {
  // An index needs at least one key field. Without one the call can only fail, so it fails before
  // it replaces a table that is there.
  if (key_count < 1 || key_count > std::ssize(fields)) return PXE_BAD_ARGUMENT;
  return Guarded([&] {
    const bool layout_40 = version_code == kPxVersion40;
    NewFile table = {
        .type = kKeyedTableType, .fields = fields, .key_count = key_count, .layout_40 = layout_40};
    // The index describes only the leading key fields: with key_count 2, the first two of the
    // table. Its key_count stays 0, since AddIndexParts does not write one.
    NewFile index = {
        .type = kPrimaryIndexType, .fields = fields.first(key_count), .layout_40 = layout_40};
    PX_TRY_ASSIGN(table.name, FileNameOf(path, kTableExtension));
    // Both names are made before either file is created, so a path that is refused touches
    // neither.
    PX_TRY_ASSIGN(index.name, FileNameOf(path, kIndexExtension));
    return CreateFile(table, [&] { return CreateFile(index); });
  });
}

}  // namespace qx::paradox
