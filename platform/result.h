// How platform calls report failure: a DOS error number, alone or in place of a value.
//
//   Result<File> file = File::Open(path, Access::kRead, Share::kDenyNone);
//   if (!file.ok()) return file.error();
//
// The only exception that a platform call throws is std::bad_alloc.
#pragma once

#include <cassert>
#include <cstdint>
#include <optional>
#include <utility>

namespace qx::platform {

enum class DosError : uint16_t {
  kNone = 0,
  kInvalidFunction = 1,
  kFileNotFound = 2,
  kPathNotFound = 3,  // Also a malformed or overlong path, and a path on an unmapped drive.
  kTooManyFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kOutOfMemory = 8,
  kBadEnvironment = 10,  // A malformed QUARRIX_* setting.
  kBadFormat = 11,       // Not a module, a program or a message.
  kInvalidAccess = 12,   // An access or share mode that does not exist.
  kInvalidDrive = 15,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteProtected = 19,
  kSeekError = 25,
  kWriteFault = 29,
  kReadFault = 30,
  kGeneralFailure = 31,
  kSharingViolation = 32,
  kLockViolation = 33,
  kDiskFull = 39,
  kFileExists = 80,
  kInvalidParameter = 87,
  kPeerGone = 109,  // The other program is not running, or ended before it answered.
  kTimedOut = 121,
};

// The outcome of a call that has no value to give.
class [[nodiscard]] Status {
 public:
  constexpr Status() = default;
  constexpr Status(DosError error) : error_(error) {}  // NOLINT(google-explicit-constructor)

  constexpr bool ok() const { return error_ == DosError::kNone; }
  constexpr DosError error() const { return error_; }

  // The error as the number that DOS gives it; 0 for success.
  constexpr int16_t code() const { return static_cast<int16_t>(error_); }

  // Says that a failure is of no consequence here, as when tidying up after another one.
  constexpr void IgnoreError() const {}

 private:
  DosError error_ = DosError::kNone;
};

inline constexpr Status kOk;

// A value, or the error that stands in its place. `*` and `->` require ok().
template <typename T>
class [[nodiscard]] Result : public Status {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  Result(DosError error) : Status(error) {       // NOLINT(google-explicit-constructor)
    assert(error != DosError::kNone);
  }

  T& operator*() & { return value_.value(); }
  const T& operator*() const& { return value_.value(); }
  T operator*() && { return std::move(value_).value(); }
  T* operator->() { return &value_.value(); }
  const T* operator->() const { return &value_.value(); }

  T value_or(T fallback) const& { return value_.value_or(std::move(fallback)); }
  T value_or(T fallback) && { return std::move(value_).value_or(std::move(fallback)); }

 private:
  std::optional<T> value_;
};

}  // namespace qx::platform
