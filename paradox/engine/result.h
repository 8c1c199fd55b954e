// How the table engine reports failure.

#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace qx::paradox {

// Operations that answer a count or flags return an int: the value, or one of these.
enum PxResultCode : int16_t {
  PXE_OK = 0,
  PXE_CORRUPT = -1,  // The chain of data blocks is damaged, or a field has an unknown type.
  PXE_BAD_NAME = -2,
  PXE_BAD_FILE = -3,  // A header is damaged, or is that of another kind of file.
  PXE_BAD_ARGUMENT = -4,
  PXE_NOT_FOUND = -5,    // No such file, key or lock.
  PXE_NO_POSITION = -6,  // The sort-order byte names no sort order.
  PXE_AT_BEGIN = -7,
  PXE_AT_END = -8,
  PXE_KEY_VIOLATION = -9,
  PXE_BAD_INDEX = -10,  // The index does not fit its table. Also a wrong password on unprotect.
  PXE_BAD_HANDLE = -11,
  PXE_WRONG_MODE = -12,
  PXE_NO_MEMORY = -13,
  PXE_BAD_PASSWORD = -14,
  PXE_WRITE_PROTECTED = -15,
  PXE_DOS_ERROR = -16,  // PxErrno says more.
  PXE_TOO_MANY_FILES = -17,
  PXE_ACCESS_DENIED = -18,
  PXE_DISK_FULL = -19,
  PXE_TABLE_LOCKED = -20,
  PXE_WRITE_LOCKED = -22,
  PXE_RECORD_LOCKED = -25,
  PXE_BUSY = -26,         // Already started, or a lock file stays in use or has no room.
  PXE_NOT_STARTED = -27,  // The engine is not started, or this user already holds the lock.
  PXE_LOCK_ERROR = -28,
  PXE_BAD_MEMO_FILE = -29,
  PXE_MEMO_IO = -30,
  PXE_NOT_BLOB = -32,
};

// The cause of the last PXE_DOS_ERROR, PXE_ACCESS_DENIED, PXE_TOO_MANY_FILES or PXE_DISK_FULL: one
// of the numbers below, or a DOS error that has none of its own.
inline int16_t PxErrno = 0;

constexpr int16_t kErrnoNone = 0;  // No call failed: a file was too short or made no sense.
constexpr int16_t kErrnoNoFile = 2;
constexpr int16_t kErrnoDenied = 13;
constexpr int16_t kErrnoExists = 17;
constexpr int16_t kErrnoTooManyFiles = 24;
constexpr int16_t kErrnoDiskFull = 28;

// Answers PXE_DOS_ERROR for this cause.
inline PxResultCode DosFailure(int16_t cause) {
  PxErrno = cause;
  return PXE_DOS_ERROR;
}

constexpr PxResultCode FirstFailure(PxResultCode first, PxResultCode second) {
  return first != PXE_OK ? first : second;
}

// A value, or the failure that stands in its place.
template <typename T>
class [[nodiscard]] PxResult {
 public:
  PxResult(T value) : value_(std::move(value)) {}     // NOLINT(google-explicit-constructor)
  PxResult(PxResultCode failure) : code_(failure) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return value_.has_value(); }
  PxResultCode code() const { return code_; }

  T& operator*() { return *value_; }
  T* operator->() { return &*value_; }

 private:
  std::optional<T> value_;
  PxResultCode code_ = PXE_OK;
};

}  // namespace qx::paradox

// Leaves the calling function with the code of `step` if that is a failure.
#define PX_TRY(step)                                                \
  do {                                                              \
    const ::qx::paradox::PxResultCode px_step_code = (step);        \
    if (px_step_code != ::qx::paradox::PXE_OK) return px_step_code; \
  } while (false)

// The same for a step that gives a PxResult, whose value goes to `target`. That may be a
// declaration.
#define PX_TRY_ASSIGN(target, step) \
  PX_TRY_ASSIGN_THROUGH(PX_JOIN(px_result_, __LINE__), target, step)

// `result` is a name to declare and `target` may be a declaration, so neither can stand in
// parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define PX_TRY_ASSIGN_THROUGH(result, target, step) \
  auto result = (step);                             \
  if (!result.ok()) return result.code();           \
  target = std::move(*result)
// NOLINTEND(bugprone-macro-parentheses)
#define PX_JOIN(a, b) PX_JOIN_EXPANDED(a, b)
#define PX_JOIN_EXPANDED(a, b) a##b
