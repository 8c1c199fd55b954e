// The header that .DB and .PX files begin with. docs/paradox-files.md has the whole picture.
//
// The parsers trust nothing: a header that makes no sense is PXE_BAD_FILE.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "paradox/engine/cipher.h"
#include "paradox/engine/memory.h"
#include "paradox/engine/result.h"
#include "platform/bytes.h"

namespace qx::paradox {

// Offsets in the head, the fixed part of the header.
namespace head {
constexpr size_t kItemSize = 0;
constexpr size_t kHeaderSize = 2;
constexpr size_t kFileType = 4;
constexpr size_t kBlockKilobytes = 5;
constexpr size_t kItemCount = 6;
constexpr size_t kBlocksInUse = 10;
constexpr size_t kHighestBlock = 12;
constexpr size_t kFirstBlock = 14;
constexpr size_t kLastBlock = 16;
constexpr size_t kLayoutTag = 18;
constexpr size_t kRootBlock = 30;
constexpr size_t kLevels = 32;
constexpr size_t kFieldCount = 33;
constexpr size_t kKeyCount = 35;
constexpr size_t kProtection35 = 37;
constexpr size_t kSortOrder = 41;
constexpr size_t kCounters = 44;
constexpr size_t kWriteProtected = 56;
constexpr size_t kVersion = 57;
constexpr size_t kHighestBlockCopy = 58;
constexpr size_t kTableMark = 62;
constexpr size_t kChangeStamp = 73;
constexpr size_t kFreeList = 77;
constexpr size_t kUsedLength = 81;
constexpr size_t kExtensionLength = 86;
constexpr size_t kSize = 88;

// The extension that tables have in the 4.0 layout.
constexpr size_t kExtensionMarks = 88;
constexpr size_t kProtection40 = 92;
constexpr size_t kCreationTime = 96;
constexpr size_t kNextFieldNumber = 100;
constexpr size_t kFieldNumbersPosition = 102;
constexpr size_t kCodePage = 106;
constexpr size_t kExtensionFlags = 108;
constexpr size_t kSortOrderNamePosition = 110;
constexpr size_t kExtendedSize = 120;

// What must be read to see the protection words of either layout.
constexpr size_t kSizeWithProtection = 96;
}  // namespace head

// What follows the head.
constexpr size_t kFieldDescriptorSize = 2;
constexpr size_t kPointerSize = 4;
constexpr size_t kFileNameSize = 79;
constexpr size_t kMaxFieldNameLength = 25;
constexpr size_t kSmallestHeaderSize = head::kSize + kPointerSize + kFileNameSize;

constexpr uint8_t kKeyedTableType = 0;
constexpr uint8_t kPrimaryIndexType = 1;
constexpr uint8_t kHeapTableType = 2;

inline uint8_t ByteAt(ByteView bytes, size_t offset) { return ReadLe<uint8_t>(bytes, offset); }

bool IsTableHead(ByteView head);
bool HasExtendedHead(ByteView table_head);

ProtectionWords ProtectionOf(ByteView table_head);
void SetProtection(ByteSpan table_head, ProtectionWords words);

// ---- Blocks ------------------------------------------------------------------------------------

using BlockNumber = uint16_t;  // From 1. The number 0 stands for no block.

constexpr size_t kKilobyte = 1024;
constexpr int kBlockHeadSize = 6;
constexpr int kMaxIndexLevels = 32;

// The items in a table's blocks are records, those in an index's blocks entries.
enum class Items { kRecords, kIndexEntries };

struct BlockLayout {
  Items items = Items::kRecords;
  int header_size = 0;
  int block_size = 0;
  int item_size = 0;

  int items_per_block() const { return (block_size - kBlockHeadSize) / item_size; }
  uint64_t OffsetOf(BlockNumber block) const {
    return header_size + (block - uint64_t{1}) * block_size;
  }

  // The answer when the blocks contradict themselves or the header.
  PxResultCode damage() const { return items == Items::kRecords ? PXE_CORRUPT : PXE_BAD_INDEX; }
};

PxResult<BlockLayout> ParseBlockLayout(ByteView head, Items items);

// The numbers in the head that change with the contents.
struct ChainState {
  int32_t item_count = 0;  // Records, or the entries of an index's lowest level.
  BlockNumber blocks_in_use = 1;
  BlockNumber highest = 1;
  BlockNumber first = 1;
  BlockNumber last = 1;
  BlockNumber free_list = 0;
  bool unfinished = false;  // The head marks an unfinished change.

  // In an index only.
  BlockNumber root = 1;
  int levels = 1;
};

PxResult<ChainState> ParseChainState(ByteView head, const BlockLayout& layout);

// A head tells that its blocks are being changed while the copy of its highest block number
// differs from it. A writer marks it so before its first block reaches the file, and the head that
// it writes at the end clears the mark, so a head that keeps it was left by a writer that stopped.
inline bool MarksUnfinishedChange(ByteView head) {
  return ReadLe<uint16_t>(head, head::kHighestBlockCopy) !=
         ReadLe<uint16_t>(head, head::kHighestBlock);
}
inline void MarkUnfinishedChange(ByteSpan head) {
  WriteLe<uint16_t>(head, head::kHighestBlockCopy,
                    static_cast<uint16_t>(~ReadLe<uint16_t>(head, head::kHighestBlock)));
}
void StoreChainState(const ChainState& state, Items items, ByteSpan head);

// ---- Fields ------------------------------------------------------------------------------------

// A memo or BLOB field ends in the descriptor of its value.
constexpr int kBlobDescriptorSize = 10;

struct FieldType {
  enum class Kind { kFixed, kAlpha, kBlob };

  char letter;
  uint8_t code;
  Kind kind;
  uint8_t fixed_size = 0;
};

// Null if there is no such type.
const FieldType* FieldTypeWithCode(uint8_t code);
const FieldType* FieldTypeWithLetter(char letter);

struct TableField {
  const FieldType* type = nullptr;  // Null for an unknown type, which does not keep a table closed.
  uint16_t offset = 0;
  uint16_t size = 0;
  std::array<std::byte, kMaxFieldNameLength> name = {};

  bool is(FieldType::Kind kind) const { return type != nullptr && type->kind == kind; }
};

// PXE_BAD_FILE unless the size that the head gives has room for what the head announces.
PxResultCode CheckTableHeaderSize(ByteView table_head);

// Where the field descriptors that follow the head end; the field names come after them.
size_t FieldDescriptorsEnd(ByteView table_head);

// Takes a table's whole header. A field name that is too long or has no terminator is PXE_BAD_NAME.
// The fields go into `fields`, which takes no memory if it has room for them already.
PxResultCode ParseFields(ByteView header, EngineVector<TableField>& fields);
PxResult<EngineVector<TableField>> ParseFields(ByteView header);

}  // namespace qx::paradox
