// Protecting and unprotecting a table: its .DB file is copied through the cipher to a new file
// beside it, which then takes its place.

#include <algorithm>
#include <limits>
#include <utility>

#include "paradox/engine/cipher.h"
#include "paradox/engine/engine.h"
#include "paradox/engine/file_io.h"
#include "paradox/engine/file_names.h"
#include "paradox/engine/header.h"
#include "platform/file_system.h"
#include "platform/path.h"

namespace qx::paradox {
namespace {

constexpr size_t kMaxProtectPathLength = 80;

enum class Goal { kProtect, kUnprotect };

PxResult<File> OpenTableAlone(std::string_view path) {
  if (path.size() > kMaxProtectPathLength) return PXE_BAD_NAME;
  std::string file_name(path);
  if (!HasExtension(path)) PX_TRY(PxMakeFileName(path, kTableExtension, file_name));
  PxResult<File> file = PxOpenFile(file_name, kPxExclusive);
  if (!file.ok() && file.code() != PXE_NOT_FOUND) return PXE_DOS_ERROR;
  return file;
}

PxResult<Bytes> ReadTableHeader(const File& file, Goal goal) {
  Bytes header(head::kSizeWithProtection);
  PX_TRY(PxReadAt(file, 0, header));
  if (goal == Goal::kProtect && ProtectionOf(header).is_set()) return PXE_BAD_PASSWORD;
  if (!IsTableHead(header)) return PXE_BAD_FILE;
  PX_TRY(CheckTableHeaderSize(header));
  header.resize(ReadLe<uint16_t>(header, head::kHeaderSize));
  PX_TRY(PxReadAt(file, 0, header));
  return header;
}

// A protected table's header ends in one more zero byte for each field.
PxResultCode ConvertHeader(Bytes& header, Goal goal, ProtectionWords words) {
  const size_t field_count = ByteAt(header, head::kFieldCount);
  if (goal == Goal::kUnprotect && ProtectionOf(header) != words) return PXE_BAD_INDEX;
  SetProtection(header, goal == Goal::kProtect ? words : ProtectionWords{});

  const size_t size =
      goal == Goal::kProtect ? header.size() + field_count : header.size() - field_count;
  if (size > std::numeric_limits<uint16_t>::max()) return PXE_BAD_FILE;
  header.resize(size);
  WriteLe<uint16_t>(header, head::kHeaderSize, static_cast<uint16_t>(size));
  return ParseFields(header).code();
}

// Nobody whom the table's permissions keep out can read the copy while it is being written.
PxResult<File> CreateFileBeside(const File& table) {
  platform::Result<File> file = File::CreateUnique(platform::DirectoryPart(table.path()));
  PX_TRY(CodeOf(file));
  platform::CopyPermissions(table.path(), file->path()).IgnoreError();
  return *std::move(file);
}

PxResultCode CopyBlocks(const File& from, const BlockLayout& layout, File& to, Goal goal,
                        uint16_t key) {
  const auto convert = goal == Goal::kProtect ? PxEncryptBlock : PxDecryptBlock;
  Bytes block(layout.block_size);
  Bytes converted(layout.block_size);
  uint64_t offset = layout.header_size;
  for (uint32_t number = 1;; ++number, offset += block.size()) {
    PX_TRY_ASSIGN(const size_t count, ReadUpTo(from, offset, block));
    if (count == 0) return PXE_OK;
    std::ranges::fill(ByteSpan(block).subspan(count), std::byte{0});
    convert(block, converted, key, number);
    PX_TRY(CodeOf(to.Write(converted)));
  }
}

PxResultCode RewriteTable(std::string_view path, std::string_view password, Goal goal) {
  PX_TRY_ASSIGN(File table, OpenTableAlone(path));
  PX_TRY_ASSIGN(Bytes header, ReadTableHeader(table, goal));
  PX_TRY_ASSIGN(const BlockLayout layout, ParseBlockLayout(header, Items::kRecords));
  PX_TRY(ParseChainState(header, layout).code());
  PX_TRY_ASSIGN(const ProtectionWords words, PxDeriveKeys(password));
  PX_TRY(ConvertHeader(header, goal, words));

  PX_TRY_ASSIGN(File created, CreateFileBeside(table));
  UnfinishedFile copy(std::move(created));
  PX_TRY(CodeOf(copy.file().Write(header)));
  PX_TRY(CopyBlocks(table, layout, copy.file(), goal, words.key));
  PX_TRY(PxMoveFile(copy.file(), table));
  return copy.Finish();
}

}  // namespace

PxResultCode PxProtectTable(std::string_view path, const char* password) {
  if (password == nullptr) return PXE_BAD_ARGUMENT;
  return Guarded([&] { return RewriteTable(path, password, Goal::kProtect); });
}

PxResultCode PxUnprotectTable(std::string_view path, const char* password) {
  if (password == nullptr) return PXE_BAD_ARGUMENT;
  return Guarded([&] { return RewriteTable(path, password, Goal::kUnprotect); });
}

}  // namespace qx::paradox
