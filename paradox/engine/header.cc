#include "paradox/engine/header.h"

#include <algorithm>

#include "paradox/engine/codecs.h"

namespace qx::paradox {
namespace {

using Kind = FieldType::Kind;

constexpr uint8_t kFirstExtendedVersion = 5;
constexpr int kMaxBlockKilobytes = 32;

constexpr FieldType kFieldTypes[] = {
    {'A', 1, Kind::kAlpha},    {'D', 2, Kind::kFixed, 4}, {'S', 3, Kind::kFixed, 2},
    {'$', 5, Kind::kFixed, 8}, {'N', 6, Kind::kFixed, 8}, {'M', 12, Kind::kBlob},
    {'B', 13, Kind::kBlob},    {'F', 14, Kind::kBlob},    {'O', 15, Kind::kBlob},
    {'G', 16, Kind::kBlob},
};

size_t ProtectionOffset(ByteView table_head) {
  return HasExtendedHead(table_head) ? head::kProtection40 : head::kProtection35;
}

size_t DescriptorsOffset(ByteView table_head) {
  return HasExtendedHead(table_head) ? head::kExtendedSize : head::kSize;
}

size_t FieldNamesOffset(ByteView table_head) {
  const size_t field_count = ByteAt(table_head, head::kFieldCount);
  return DescriptorsOffset(table_head) + field_count * (kFieldDescriptorSize + kPointerSize) +
         kPointerSize + kFileNameSize;
}

// A new file has 0 where it means its first block.
BlockNumber BlockNumberAt(ByteView head, size_t offset) {
  return std::max<BlockNumber>(ReadLe<uint16_t>(head, offset), 1);
}

PxResultCode ParseTreeState(ByteView head, ChainState& state) {
  state.item_count = std::max(state.item_count, 0);
  state.root = BlockNumberAt(head, head::kRootBlock);
  const int levels = ByteAt(head, head::kLevels);
  if (levels > kMaxIndexLevels) return PXE_BAD_INDEX;
  state.levels = state.item_count == 0 ? 1 : std::max(levels, 1);
  return state.root <= state.highest ? PXE_OK : PXE_BAD_FILE;
}

bool HasFittingSize(const TableField& field) {
  if (field.is(Kind::kFixed)) return field.size == field.type->fixed_size;
  return field.size >= (field.is(Kind::kBlob) ? kBlobDescriptorSize : 1);
}

}  // namespace

bool IsTableHead(ByteView head) {
  const uint8_t type = ByteAt(head, head::kFileType);
  return type == kKeyedTableType || type == kHeapTableType;
}

bool HasExtendedHead(ByteView table_head) {
  return ByteAt(table_head, head::kVersion) >= kFirstExtendedVersion;
}

ProtectionWords ProtectionOf(ByteView table_head) {
  const size_t offset = ProtectionOffset(table_head);
  return {.key = ReadLe<uint16_t>(table_head, offset),
          .check = ReadLe<uint16_t>(table_head, offset + sizeof(uint16_t))};
}

void SetProtection(ByteSpan table_head, ProtectionWords words) {
  const size_t offset = ProtectionOffset(table_head);
  WriteLe<uint16_t>(table_head, offset, words.key);
  WriteLe<uint16_t>(table_head, offset + sizeof(uint16_t), words.check);
}

PxResult<BlockLayout> ParseBlockLayout(ByteView head, Items items) {
  const int kilobytes = ByteAt(head, head::kBlockKilobytes);
  const BlockLayout layout = {.items = items,
                              .header_size = ReadLe<uint16_t>(head, head::kHeaderSize),
                              .block_size = kilobytes * static_cast<int>(kKilobyte),
                              .item_size = ReadLe<uint16_t>(head, head::kItemSize)};
  if (kilobytes == 0 || kilobytes > kMaxBlockKilobytes || layout.item_size == 0) {
    return PXE_BAD_FILE;
  }

  // An index block must be able to branch.
  const int fewest_items = items == Items::kIndexEntries ? 2 : 1;
  if (layout.items_per_block() < fewest_items) return PXE_BAD_FILE;
  return layout;
}

PxResult<ChainState> ParseChainState(ByteView head, const BlockLayout& layout) {
  ChainState state = {.item_count = ReadLe<int32_t>(head, head::kItemCount),
                      .blocks_in_use = BlockNumberAt(head, head::kBlocksInUse),
                      .highest = BlockNumberAt(head, head::kHighestBlock),
                      .first = BlockNumberAt(head, head::kFirstBlock),
                      .last = BlockNumberAt(head, head::kLastBlock),
                      .free_list = ReadLe<uint16_t>(head, head::kFreeList),
                      .unfinished = MarksUnfinishedChange(head)};
  if (layout.items == Items::kIndexEntries) PX_TRY(ParseTreeState(head, state));

  const int64_t room = int64_t{state.highest} * layout.items_per_block();
  if (state.item_count < 0 || state.item_count > room) return PXE_BAD_FILE;
  if (std::max({state.first, state.last, state.free_list}) > state.highest) return PXE_BAD_FILE;
  return state;
}

void StoreChainState(const ChainState& state, Items items, ByteSpan head) {
  WriteLe<int32_t>(head, head::kItemCount, state.item_count);
  WriteLe<uint16_t>(head, head::kBlocksInUse, state.blocks_in_use);
  WriteLe<uint16_t>(head, head::kHighestBlock, state.highest);
  WriteLe<uint16_t>(head, head::kHighestBlockCopy, state.highest);
  WriteLe<uint16_t>(head, head::kFirstBlock, state.first);
  WriteLe<uint16_t>(head, head::kLastBlock, state.last);
  WriteLe<uint16_t>(head, head::kFreeList, state.free_list);
  if (items == Items::kIndexEntries) {
    WriteLe<uint16_t>(head, head::kRootBlock, state.root);
    WriteLe<uint8_t>(head, head::kLevels, state.item_count == 0 ? 0 : state.levels);
  }
}

const FieldType* FieldTypeWithCode(uint8_t code) {
  const FieldType* type = std::ranges::find(kFieldTypes, code, &FieldType::code);
  return type != std::end(kFieldTypes) ? type : nullptr;
}

const FieldType* FieldTypeWithLetter(char letter) {
  const FieldType* type = std::ranges::find(kFieldTypes, letter, &FieldType::letter);
  return type != std::end(kFieldTypes) ? type : nullptr;
}

PxResultCode CheckTableHeaderSize(ByteView table_head) {
  const size_t extension_length = ReadLe<uint16_t>(table_head, head::kExtensionLength);
  if (HasExtendedHead(table_head) && extension_length != head::kExtendedSize - head::kSize) {
    return PXE_BAD_FILE;
  }
  const size_t header_size = ReadLe<uint16_t>(table_head, head::kHeaderSize);
  return header_size >= FieldNamesOffset(table_head) ? PXE_OK : PXE_BAD_FILE;
}

size_t FieldDescriptorsEnd(ByteView table_head) {
  return DescriptorsOffset(table_head) +
         ByteAt(table_head, head::kFieldCount) * kFieldDescriptorSize;
}

PxResultCode ParseFields(ByteView header, EngineVector<TableField>& fields) {
  fields.assign(ByteAt(header, head::kFieldCount), TableField{});
  if (fields.empty()) return PXE_BAD_FILE;

  ByteReader descriptors(header);
  descriptors.Seek(DescriptorsOffset(header));
  ByteReader names(header);
  names.Seek(FieldNamesOffset(header));
  int offset = 0;
  for (TableField& field : fields) {
    field.type = FieldTypeWithCode(descriptors.Le<uint8_t>());
    field.size = descriptors.Le<uint8_t>();
    field.offset = static_cast<uint16_t>(offset);
    offset += field.size;

    if (!HasFittingSize(field)) return PXE_BAD_FILE;
    // A name that runs to the end of the header has no end of its own.
    const std::string_view name = names.TakeText();
    if (!names.ok() || name.size() > kMaxFieldNameLength) return PXE_BAD_NAME;
    PxCopyPadded(name, field.name);
  }
  return offset > ReadLe<uint16_t>(header, head::kItemSize) ? PXE_BAD_FILE : PXE_OK;
}

PxResult<EngineVector<TableField>> ParseFields(ByteView header) {
  EngineVector<TableField> fields;
  PX_TRY(ParseFields(header, fields));
  return fields;
}

}  // namespace qx::paradox
