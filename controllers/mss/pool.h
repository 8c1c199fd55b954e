// A session's six connections.

#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "controllers/mss/link.h"
#include "quarrix/controller.h"

namespace qx::mss {

class Pool;

// The use of one connection, or of none. Giving it up hands the connection back.
class Lease {
 public:
  Lease() = default;
  Lease(Pool& pool, size_t slot) : pool_(&pool), slot_(slot) {}
  Lease(Lease&& other) noexcept;
  Lease& operator=(Lease&& other) noexcept;
  ~Lease() { Release(); }

  explicit operator bool() const { return pool_ != nullptr; }
  Link& operator*() const;
  Link* operator->() const { return &**this; }
  void Release();

 private:
  Pool* pool_ = nullptr;
  size_t slot_ = 0;
};

class Pool {
 public:
  // All three must outlive the pool. `heading` goes before each captured message.
  Pool(const Login& login, const char* server, std::string_view heading)
      : login_(login), server_(server), heading_(heading) {}

  // An idle connection or a new one, whose messages go to `owner`. None if all are in use, which
  // records nothing, or if the server cannot be reached.
  Lease MssGetConnection(CtlErrorRecord& owner);

  // How many connections stay open when they are handed back.
  void set_keep_count(size_t count) { keep_count_ = count; }

 private:
  friend class Lease;

  struct Slot {
    Link link;
    bool is_in_use = false;
  };

  void MssReleaseConnection(size_t slot);

  const Login& login_;
  const char* server_;
  std::string_view heading_;
  static constexpr size_t kConnectionCount = 6;

  size_t keep_count_ = 1;
  std::array<Slot, kConnectionCount> slots_;
};

}  // namespace qx::mss
