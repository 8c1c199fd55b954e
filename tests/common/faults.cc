/*
 * Injects disk faults for as long as the object lives and then puts the previous injector back, so
 * nested objects must end in reverse order. Before counts operations on paths with the chosen
 * suffix and fails a selected one; TakeSpace rations free space. Both record in struck_ that a
 * fault took effect.
 */
#include "tests/common/faults.h"

#include <algorithm>

#include "platform/ascii.h"

namespace qx::test {

using platform::DosError;
using platform::FileOperation;

DiskFaults::DiskFaults() : previous_(platform::SetFaultInjector(this)) {}

DiskFaults::~DiskFaults() { platform::SetFaultInjector(previous_); }

void DiskFaults::FailNth(FileOperation operation, int n, std::optional<DosError> error) {
  Tally& tally = tallies_[operation];
  // The number counts from now: after three operations, 1 selects the fourth.
  tally.failing = tally.count + n;
  tally.error = error.value_or(operation == FileOperation::kRead ? DosError::kReadFault
                                                                 : DosError::kWriteFault);
}

int DiskFaults::count(FileOperation operation) const {
  const auto tally = tallies_.find(operation);
  return tally == tallies_.end() ? 0 : tally->second.count;
}

platform::Status DiskFaults::Before(FileOperation operation, std::string_view path) {
  if (!EndsWithIgnoringCase(path, suffix_)) return platform::kOk;
  Tally& tally = tallies_[operation];
  // Only an exact match fails, so later operations succeed again.
  if (++tally.count != tally.failing) return platform::kOk;
  struck_ = true;
  return tally.error;
}

uint64_t DiskFaults::TakeSpace(uint64_t wanted) {
  if (!free_space_) return wanted;
  const uint64_t granted = std::min(wanted, *free_space_);
  *free_space_ -= granted;
  if (granted < wanted) struck_ = true;
  return granted;
}

}  // namespace qx::test
