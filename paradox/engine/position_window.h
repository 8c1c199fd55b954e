// The tail of a position entry: a window of 48 slots over the records around its owner's, in which
// other users note what they insert, delete and change there. The engine only keeps it up; other
// programs read it to mend what they display.
//
// Slot j stands for the record that had the number base + j when the owner filled the entry, and
// that now has the number base + j + its shift.

#pragma once

#include <cstdint>

#include "paradox/engine/lock_entry.h"
#include "platform/bytes.h"

namespace qx::paradox {

class PositionWindow {
 public:
  explicit PositionWindow(ByteSpan bytes) : bytes_(bytes) {}

  void CentreOn(int32_t record);

  // Notes a change of `record`. False if it does not concern this window.
  bool Track(RecordChange change, int32_t record);

 private:
  struct Location {
    enum Kind { kBefore, kExact, kBetween, kAfter };
    Kind kind;
    int slot = 0;
  };

  int64_t base() const;
  int32_t shift(int slot) const;
  int64_t RecordOf(int slot) const { return base() + slot + shift(slot); }

  Location Locate(int32_t record) const;
  Location SearchForward(int from, int32_t record) const;
  Location SearchBackward(int from, int32_t record) const;

  bool IsMarked(size_t set_offset, int slot) const;
  void Mark(size_t set_offset, int slot);
  void ShiftFrom(int first_slot, int distance);

  ByteSpan bytes_;
};

}  // namespace qx::paradox
