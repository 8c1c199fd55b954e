// Directory searches, whose whole state lies in a record of the caller's.

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/search.h"
#include "services/syssvc/routines.h"
#include "support/numbers/now.h"

namespace qx::syssvc {
namespace {

using platform::DirectoryEntry;
using platform::Result;
using platform::SearchState;

// The record is DOS's find data, which begins with the platform's state, and then a status byte.
constexpr size_t kAttributesOffset = 21;
constexpr size_t kTimeOffset = 22;
constexpr size_t kDateOffset = 24;
constexpr size_t kSizeOffset = 26;
constexpr size_t kNameOffset = 30;
constexpr size_t kNameSize = 13;
constexpr size_t kStatusOffset = 43;
constexpr size_t kRecordSize = 44;

// Any other status is the DOS error that the next call has to report.
constexpr uint8_t kEntryWaiting = 0;
constexpr uint8_t kSearchOn = 0xFF;

ByteSpan RecordAt(void* search) { return {static_cast<std::byte*>(search), kRecordSize}; }

void StoreEntry(const DirectoryEntry& entry, ByteSpan record) {
  const uint64_t size = std::min<uint64_t>(entry.info.size, std::numeric_limits<uint32_t>::max());
  WriteLe<uint8_t>(record, kAttributesOffset, entry.info.attributes);
  WriteLe<uint16_t>(record, kTimeOffset, entry.info.modified.time);
  WriteLe<uint16_t>(record, kDateOffset, entry.info.modified.date);
  WriteLe<uint32_t>(record, kSizeOffset, static_cast<uint32_t>(size));
  std::array<char, kNameSize> name{};
  entry.name.copy(name.data(), name.size() - 1);
  std::memcpy(&record[kNameOffset], name.data(), name.size());
}

// Lets `find` take one step from the record's state. Gives the status that results.
template <typename Find>
uint8_t Step(ByteSpan record, Find find) {
  return static_cast<uint8_t>(GuardDos([&] {
    SearchState state;
    std::memcpy(state.data(), record.data(), state.size());
    const Result<DirectoryEntry> entry = find(state);
    std::ranges::copy(state, record.begin());
    if (entry.ok()) StoreEntry(*entry, record);
    return entry.code();
  }));
}

}  // namespace

uint16_t SvcFindSize() { return kRecordSize; }

int16_t SvcFindFirst(void* search, const char* pattern, uint16_t attribute_mask) {
  const ByteSpan record = RecordAt(search);
  std::ranges::fill(record, std::byte{0});
  const uint8_t status = Step(record, [&](SearchState& state) {
    return platform::FindFirst(pattern, static_cast<uint8_t>(attribute_mask), state);
  });
  WriteLe<uint8_t>(record, kStatusOffset, status);
  return 0;
}

int16_t SvcFindNext(void* search, char* name, char* time_stamp, uint32_t* size,
                    uint16_t* attributes) {
  const ByteSpan record = RecordAt(search);
  auto status = ReadLe<uint8_t>(record, kStatusOffset);
  WriteLe<uint8_t>(record, kStatusOffset, kSearchOn);
  if (status == kSearchOn) status = Step(record, platform::FindNext);
  if (status == static_cast<uint8_t>(platform::DosError::kNoMoreFiles)) return SVC_END;
  if (status != kEntryWaiting) return status;

  const platform::FileTime modified{.date = ReadLe<uint16_t>(record, kDateOffset),
                                    .time = ReadLe<uint16_t>(record, kTimeOffset)};
  WriteTimeStamp(platform::ToLocalTime(modified), TimeStampAt(time_stamp));
  std::memcpy(name, &record[kNameOffset], kNameSize);
  *size = ReadLe<uint32_t>(record, kSizeOffset);
  *attributes = ReadLe<uint8_t>(record, kAttributesOffset);
  return 0;
}

int16_t SvcFindClose(void* /*search*/) { return 0; }

}  // namespace qx::syssvc
