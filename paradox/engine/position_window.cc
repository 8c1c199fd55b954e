#include "paradox/engine/position_window.h"

#include <algorithm>

namespace qx::paradox {
namespace {

constexpr int kSlotCount = 48;
constexpr int kLastSlot = kSlotCount - 1;

constexpr size_t kBaseOffset = 0;
constexpr size_t kShiftsOffset = 4;
constexpr size_t kChangedSetOffset = kShiftsOffset + kSlotCount * sizeof(int32_t);
constexpr size_t kDeletedSetOffset = kChangedSetOffset + kSlotCount / 8;
constexpr size_t kCountOffset = kDeletedSetOffset + kSlotCount / 8;

size_t ShiftOffset(int slot) { return kShiftsOffset + slot * sizeof(int32_t); }

std::byte BitOf(int slot) { return std::byte{1} << slot % 8; }

}  // namespace

void PositionWindow::CentreOn(int32_t record) {
  std::ranges::fill(bytes_.first(kCountOffset), std::byte{0});
  WriteLe<int32_t>(bytes_, kBaseOffset, std::max(1, record - kSlotCount / 2));
  WriteLe<int32_t>(bytes_, kCountOffset, record);
}

bool PositionWindow::Track(RecordChange change, int32_t record) {
  const Location location = Locate(record);
  if (location.kind == Location::kAfter) return false;
  const bool exact = location.kind == Location::kExact;
  switch (change) {
    case RecordChange::kInsert:
      ShiftFrom(location.slot, 1);
      break;
    case RecordChange::kDelete:
      if (exact) Mark(kDeletedSetOffset, location.slot);
      ShiftFrom(location.kind == Location::kBefore ? 0 : location.slot + 1, -1);
      break;
    case RecordChange::kUpdate:
      if (!exact) return false;
      Mark(kChangedSetOffset, location.slot);
      break;
  }
  return true;
}

int64_t PositionWindow::base() const { return ReadLe<uint32_t>(bytes_, kBaseOffset); }

int32_t PositionWindow::shift(int slot) const { return ReadLe<int32_t>(bytes_, ShiftOffset(slot)); }

PositionWindow::Location PositionWindow::Locate(int32_t record) const {
  const int64_t unshifted_slot = record - base();
  if (unshifted_slot < 0) {
    return RecordOf(0) > record ? Location{Location::kBefore} : SearchForward(0, record);
  }
  if (unshifted_slot > kLastSlot) {
    return RecordOf(kLastSlot) < record ? Location{Location::kAfter}
                                        : SearchBackward(kLastSlot, record);
  }
  const auto slot = static_cast<int>(unshifted_slot);
  return shift(slot) > 0 ? SearchBackward(slot - 1, record) : SearchForward(slot, record);
}

PositionWindow::Location PositionWindow::SearchForward(int from, int32_t record) const {
  for (int slot = from; slot < kSlotCount; ++slot) {
    if (IsMarked(kDeletedSetOffset, slot) || RecordOf(slot) < record) continue;
    return {RecordOf(slot) == record ? Location::kExact : Location::kBetween, slot};
  }
  return {Location::kAfter};
}

PositionWindow::Location PositionWindow::SearchBackward(int from, int32_t record) const {
  for (int slot = from; slot >= 0; --slot) {
    if (RecordOf(slot) > record) continue;
    return {RecordOf(slot) == record ? Location::kExact : Location::kBetween, slot};
  }
  return {Location::kBefore};
}

bool PositionWindow::IsMarked(size_t set_offset, int slot) const {
  return (bytes_[set_offset + slot / 8] & BitOf(slot)) != std::byte{0};
}

void PositionWindow::Mark(size_t set_offset, int slot) {
  bytes_[set_offset + slot / 8] |= BitOf(slot);
}

// The count moves with the shifts, but in its low word only.
void PositionWindow::ShiftFrom(int first_slot, int distance) {
  for (int slot = first_slot; slot < kSlotCount; ++slot) {
    WriteLe<uint32_t>(bytes_, ShiftOffset(slot), static_cast<uint32_t>(shift(slot)) + distance);
  }
  const int count = ReadLe<uint16_t>(bytes_, kCountOffset) + distance;
  WriteLe<uint16_t>(bytes_, kCountOffset, static_cast<uint16_t>(count));
}

}  // namespace qx::paradox
