/*
 * Gives out session numbers, finds sessions by them and lends a session for one call. Add puts the
 * number into the host's block, Find looks it up from there and Remove ends it. A borrowed session
 * is filled from the block at the start and written back at the end, so it must not be removed in
 * between.
 */
#include "spell/session_table.h"

#include <limits>
#include <utility>

#include "platform/global_memory.h"

namespace qx::spell {
namespace {

void SetHandles(IcBuffer& block, uint16_t number) {
  block.engine = block.match = block.compound = block.userDicts = number;
}

}  // namespace

IcBuffer* LockSessionBlock(SpSessionHandle handle) {
  return static_cast<IcBuffer*>(platform::LockGlobalOfSize(handle, sizeof(IcBuffer)));
}

bool SessionTable::Add(std::unique_ptr<Session> session, IcBuffer& block) {
  // All numbers from 1 to 65535 are then taken, and the loop below would not end.
  if (sessions_.size() == std::numeric_limits<uint16_t>::max()) return false;
  do {
    // After 65535 comes 0, which is passed over because it marks cleared handles.
    ++last_number_;
  } while (last_number_ == 0 || sessions_.contains(last_number_));
  sessions_.emplace(last_number_, std::move(session));
  SetHandles(block, last_number_);
  return true;
}

Session* SessionTable::Find(const IcBuffer& block) const {
  const uint16_t number = block.engine;
  if (block.match != number || block.compound != number || block.userDicts != number) {
    return nullptr;
  }
  if (found_ != nullptr && number == found_number_) return found_;
  const auto found = sessions_.find(number);
  if (found == sessions_.end()) return nullptr;
  found_number_ = number;
  found_ = found->second.get();
  return found_;
}

void SessionTable::Remove(IcBuffer& block) {
  const uint16_t number = block.engine;
  // Otherwise Find could return the erased session from its memory.
  if (number == found_number_) found_ = nullptr;
  sessions_.erase(number);
  SetHandles(block, 0);
}

BorrowedSession::BorrowedSession(SpSessionHandle handle, const SessionTable& table)
    : block_(LockSessionBlock(handle)),
      session_(block_ != nullptr ? table.Find(*block_) : nullptr) {
  if (session_ != nullptr) session_->CopyIn(*block_);
}

BorrowedSession::~BorrowedSession() {
  if (session_ != nullptr) session_->CopyOut(*block_);
}

}  // namespace qx::spell
