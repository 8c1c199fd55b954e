// Makes the platform's file operations fail for as long as it exists.
//
//   for (int n = 1;; ++n) {
//     DiskFaults faults;
//     faults.FailNth(FileOperation::kWrite, n);
//     const bool saved = Save();
//     if (!faults.struck()) break;
//     EXPECT_FALSE(saved);
//   }
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/faults.h"
#include "platform/result.h"

namespace qx::test {

class DiskFaults : public platform::FaultInjector {
 public:
  DiskFaults();
  DiskFaults(const DiskFaults&) = delete;
  DiskFaults& operator=(const DiskFaults&) = delete;
  ~DiskFaults() override;

  // Fails the nth such operation from now, counted from 1, and no other. The error is kReadFault
  // for a read and kWriteFault for the rest, unless one is given.
  void FailNth(platform::FileOperation operation, int n,
               std::optional<platform::DosError> error = std::nullopt);

  // Lets files grow by `bytes` more in all; then the disk is full. Overwriting still works.
  void FillDiskAfter(uint64_t bytes) { free_space_ = bytes; }

  // Counts and fails only operations on paths that end in `suffix`, in whatever case. A full disk
  // is full for every file.
  void OnlyFilesEndingIn(std::string_view suffix) { suffix_ = suffix; }

  // Whether anything has been made to fail.
  bool struck() const { return struck_; }

  // How many such operations have been tried.
  int count(platform::FileOperation operation) const;

 private:
  struct Tally {
    int count = 0;
    int failing = 0;  // The count at which to fail; 0 for never.
    platform::DosError error = platform::DosError::kNone;
  };

  platform::Status Before(platform::FileOperation operation, std::string_view path) override;
  uint64_t TakeSpace(uint64_t wanted) override;

  platform::FaultInjector* previous_;
  std::map<platform::FileOperation, Tally> tallies_;
  std::optional<uint64_t> free_space_;
  std::string suffix_;
  bool struck_ = false;
};

}  // namespace qx::test
