// PARADOX.NET, where the users of a network register.
//
// A user is live for as long as it holds the region lock on its slot's byte, so one whose program
// dies drops out by itself. The file's contents are read and changed only under the control lock.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "paradox/engine/file_io.h"

namespace qx::paradox {

constexpr size_t kUserNameSize = 16;  // With its terminator.
constexpr size_t kMaxUserNameLength = kUserNameSize - 1;

// Numbers start again at 1 whenever everybody has left, so only both together tell users apart.
struct User {
  uint16_t number = 0;
  std::string_view name;

  bool operator==(const User&) const = default;
};

// This module's registration, which lasts until Leave or destruction.
class NetFile {
 public:
  // Registers in the file of this directory, which is made if need be.
  static PxResult<NetFile> Join(std::string_view directory, std::string_view user_name);

  uint16_t user_number() const { return user_number_; }

  // Whether some other user with this number and name is live.
  PxResult<bool> IsLive(const User& user);

  // Closes the file whatever it answers.
  PxResultCode Leave();

 private:
  explicit NetFile(File file) : file_(std::move(file)) {}

  PxResultCode PxRegisterUser(std::string_view user_name);

  File file_;
  int slot_ = -1;
  uint16_t user_number_ = 0;
};

}  // namespace qx::paradox
