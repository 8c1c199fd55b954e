/*
 * Maps 16-bit handles to open files, all held in one process-wide OpenFiles. MakeFileHandle moves
 * a File into the numbered table, FileOf finds it again by reference, and CloseFileHandle closes
 * it and then drops its entry. Handles 0 to 2 bypass the table and index the standard array.
 */
#include "platform/file_handle.h"

#include <array>

#include "platform/internal/file_state.h"
#include "platform/internal/handle_table.h"
#include "platform/internal/process_wide.h"

namespace qx::platform {
namespace {

// DOS keeps the first five numbers for itself.
constexpr FileHandle kFirstFileHandle = 5;
constexpr FileHandle kLastFileHandle = 0x7FFF;

File StandardFile(FileHandle handle) {
  auto state = std::make_unique<File::State>();
  state->descriptor = internal::Descriptor(handle);
  state->marks = handle == kStandardInput ? internal::kReads : internal::kWrites;
  state->is_standard = true;
  return File(std::move(state));
}

struct OpenFiles {
  std::array<File, 3> standard = {StandardFile(kStandardInput), StandardFile(kStandardOutput),
                                  StandardFile(kStandardError)};
  internal::HandleTable<File, kFirstFileHandle, kLastFileHandle> numbered;
  File closed;
};

OpenFiles& Files() { return internal::ProcessWide<OpenFiles>(); }

}  // namespace

Result<FileHandle> MakeFileHandle(File file) {
  if (!file.is_open()) return DosError::kInvalidHandle;
  const std::optional<FileHandle> handle = Files().numbered.Add(std::move(file));
  if (!handle) return DosError::kTooManyFiles;
  return *handle;
}

// Handle 1 gives standard[1]. Larger numbers go to the table, and a failed lookup gives the shared
// closed file, so callers need no null test.
File& FileOf(FileHandle handle) {
  if (handle < Files().standard.size()) return Files().standard[handle];
  File* file = Files().numbered.Find(handle);
  return file != nullptr ? *file : Files().closed;
}

Status CloseFileHandle(FileHandle handle) {
  // For a bad handle this closes the closed file, hence kInvalidHandle.
  const Status status = FileOf(handle).Close();
  Files().numbered.Remove(handle);
  return status;
}

}  // namespace qx::platform
