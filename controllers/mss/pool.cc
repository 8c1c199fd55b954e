/*
 * Lends out a session's fixed set of connections: a slot is marked as in use and wrapped in a
 * Lease, which hands it back when released, reassigned or destroyed.
 */
#include "controllers/mss/pool.h"

#include <algorithm>
#include <utility>

namespace qx::mss {

Lease::Lease(Lease&& other) noexcept
    : pool_(std::exchange(other.pool_, nullptr)), slot_(other.slot_) {}

Lease& Lease::operator=(Lease&& other) noexcept {
  Release();
  pool_ = std::exchange(other.pool_, nullptr);
  slot_ = other.slot_;
  return *this;
}

Link& Lease::operator*() const { return pool_->slots_[slot_].link; }

void Lease::Release() {
  if (pool_ != nullptr) std::exchange(pool_, nullptr)->MssReleaseConnection(slot_);
}

Lease Pool::MssGetConnection(CtlErrorRecord& owner) {
  owner.capture_kind = CTL_CAPTURE_NONE;
  auto* slot = std::ranges::find_if(
      slots_, [](const Slot& idle) { return idle.link.is_open() && !idle.is_in_use; });
  // A closed slot is taken only if no open one is idle, which saves a log-in.
  if (slot == slots_.end()) slot = std::ranges::find(slots_, false, &Slot::is_in_use);
  if (slot == slots_.end()) return {};

  slot->is_in_use = true;
  slot->link.ReportTo(&owner, heading_);
  // Made before Open, so that a failed one gives the slot back on return.
  Lease lease(*this, slot - slots_.begin());
  if (!lease->is_open() && !lease->Open(login_, server_)) return {};
  return lease;
}

void Pool::MssReleaseConnection(size_t slot) {
  auto& [link, is_in_use] = slots_[slot];
  is_in_use = false;
  link.ReportTo(nullptr);
  // The flush keeps unread results from the connection's next user.
  if (!link.MssFlushResults() || slot >= keep_count_) link.Close();
}

}  // namespace qx::mss
