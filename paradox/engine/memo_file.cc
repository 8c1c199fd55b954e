/*
 * Reads memo and BLOB values, which lie either wholly in the record or in the memo file. A field
 * ends in a descriptor with a reference and a length, and the reference leads to a block of the
 * value's own or to a slot in a shared block. PxOpenMemoFile checks the header and takes the size
 * of shared blocks from it. PxReadBlob uses that state to copy as much of the value as the
 * caller's buffer holds, while PxGetBlobLength needs only the record.
 */
#include "paradox/engine/memo_file.h"

#include <algorithm>
#include <utility>

#include "paradox/engine/engine.h"
#include "paradox/engine/file_names.h"
#include "paradox/engine/handles.h"

namespace qx::paradox {
namespace {

// The header.
constexpr size_t kUsualHeaderSize = 4096;
constexpr size_t kBlockTypeOffset = 0;
constexpr size_t kSignatureOffset = 5;
constexpr size_t kVersionOffset = 7;
constexpr size_t kHeaderSizeOffset = 11;
constexpr uint8_t kOldestVersion = 1;
constexpr uint8_t kNewestVersion = 2;
constexpr uint8_t kHeaderBlockType = 0;
constexpr uint16_t kSignature = 0x7382;

// Blocks start at multiples of this, which leaves the low byte of a reference for the slot.
constexpr uint32_t kBlockAlignment = 256;
constexpr uint32_t kOwnBlockSlot = 0xFF;
constexpr size_t kOwnBlockHeadSize = 9;

// A shared block. The first byte of a slot entry is the offset of its value, in paragraphs.
constexpr size_t kSlotEntriesOffset = 12;
constexpr size_t kSlotEntrySize = 5;
constexpr size_t kParagraphSize = 16;

// A memo or BLOB field as the record has it.
struct BlobField {
  ByteView leading_bytes;
  uint32_t reference = 0;  // 0 if the leading bytes are the whole value.
  uint32_t length = 0;
};

// The header size is checked too, because it becomes the block size for every shared block read
// later.
bool IsMemoHeader(ByteView header) {
  const uint8_t version = ByteAt(header, kVersionOffset);
  return ByteAt(header, kBlockTypeOffset) == kHeaderBlockType &&
         ReadLe<uint16_t>(header, kSignatureOffset) == kSignature && version >= kOldestVersion &&
         version <= kNewestVersion &&
         ReadLe<uint16_t>(header, kHeaderSizeOffset) >= kBlockAlignment;
}

PxResultCode ReadMemoBytes(const File& file, uint64_t offset, ByteSpan bytes) {
  // Callers see one code for any failed read, not those of the file layer.
  return PxReadAt(file, offset, bytes) == PXE_OK ? PXE_OK : PXE_MEMO_IO;
}

PxResult<BlobField> PxLocateBlobField(const PxTableHandle& table, int field_number,
                                      ByteView record) {
  const TableField* field = table.FindField(field_number);
  if (field == nullptr) return PXE_BAD_ARGUMENT;
  // Must pass before the field is cut out of the record below.
  if (!table.Fits(record)) return PXE_WRONG_MODE;
  if (!field->is(FieldType::Kind::kBlob)) return PXE_NOT_BLOB;

  ByteReader reader(record.subspan(field->offset, field->size));
  // Braced initialisers run from left to right, so the reader meets leading bytes, reference and
  // length in the order in which the field has them.
  return BlobField{.leading_bytes = reader.Take(field->size - kBlobDescriptorSize),
                   .reference = reader.Le<uint32_t>(),
                   .length = reader.Le<uint32_t>()};
}

// Copies from a value that lies at `offset` of `holder`, unless it runs past the end.
PxResultCode CopyFromValue(ByteView holder, size_t offset, uint32_t length, uint32_t start,
                           ByteSpan destination) {
  // Tests the whole value, not just the wanted part. The copy then stays inside it, because
  // PxReadBlob has already cut the destination to what follows `start`.
  if (!Holds(holder, offset, length)) return PXE_MEMO_IO;
  std::ranges::copy(holder.subspan(offset + start, destination.size()), destination.begin());
  return PXE_OK;
}

PxResultCode ReadFromMemoFile(const PxMemoState& memo, const BlobField& field, uint32_t start,
                              ByteSpan destination) {
  // Reference 0x1203 means slot 3 of the block at 0x1200. Reference 0x12FF means a block of its
  // own at 0x1200, whose value starts behind the head, at 0x1209.
  const uint32_t slot = field.reference % kBlockAlignment;
  const uint64_t block_offset = field.reference - slot;
  if (slot == kOwnBlockSlot) {
    // Such a value lies in one piece, so the wanted part goes straight to the destination without
    // a block buffer.
    return ReadMemoBytes(memo.file, block_offset + kOwnBlockHeadSize + start, destination);
  }

  Bytes block(memo.block_size);
  PX_TRY(ReadMemoBytes(memo.file, block_offset, block));
  // Slot 3 has its entry at 12 + 3 * 5 = 27, and a first byte of 10 there puts the value at 160.
  // The check below refuses slots beyond the block: one of 256 bytes has room for slots up to 47.
  const size_t entry = kSlotEntriesOffset + slot * kSlotEntrySize;
  if (!Holds(block, entry, kSlotEntrySize)) return PXE_MEMO_IO;
  return CopyFromValue(block, ByteAt(block, entry) * kParagraphSize, field.length, start,
                       destination);
}

}  // namespace

PxResult<PxMemoState> PxOpenMemoFile(std::string_view path, int mode) {
  PX_TRY_ASSIGN(const std::string file_name, FileNameOf(path, kMemoExtension));
  PX_TRY_ASSIGN(OpenedFile opened, OpenAsPermitted(file_name, mode));
  Bytes header(kUsualHeaderSize);
  PX_TRY(ReadMemoBytes(opened.file, 0, header));
  if (!IsMemoHeader(header)) return PXE_BAD_MEMO_FILE;

  // A smaller header is just cut to size. A larger one is read again in full before its size is
  // accepted.
  header.resize(ReadLe<uint16_t>(header, kHeaderSizeOffset));
  if (header.size() > kUsualHeaderSize) PX_TRY(ReadMemoBytes(opened.file, 0, header));
  return PxMemoState{.file = std::move(opened.file), .block_size = header.size()};
}

PxResultCode PxGetBlobLength(const PxTableHandle* table, int field_number, ByteView record,
                             uint32_t& length) {
  if (!IsOpen(table)) return PXE_BAD_HANDLE;
  PX_TRY_ASSIGN(const BlobField field, PxLocateBlobField(*table, field_number, record));
  length = field.length;
  return PXE_OK;
}

PxResultCode PxReadBlob(PxTableHandle* table, int field_number, ByteView record, uint32_t start,
                        ByteSpan destination, uint32_t& count) {
  // Set first, so that every failure leaves a count of 0.
  count = 0;
  if (!IsOpen(table)) return PXE_BAD_HANDLE;
  if (table->shared && !table->is_heap) return PXE_WRONG_MODE;
  PX_TRY_ASSIGN(const BlobField field, PxLocateBlobField(*table, field_number, record));
  // Refuses an empty value too, as 0 is not below 0, and keeps the subtraction below from
  // wrapping.
  if (start >= field.length) return PXE_BAD_ARGUMENT;

  // With a length of 40, a start of 30 and room for 64 bytes, 10 are copied.
  destination = destination.first(std::min<size_t>(destination.size(), field.length - start));
  if (field.reference == 0) {
    PX_TRY(CopyFromValue(field.leading_bytes, 0, field.length, start, destination));
  } else {
    // Reading a shared block allocates a buffer, so running out of memory has to become a result
    // code here.
    PX_TRY(Guarded([&] { return ReadFromMemoFile(*table->memo, field, start, destination); }));
  }
  count = static_cast<uint32_t>(destination.size());
  return PXE_OK;
}

}  // namespace qx::paradox
