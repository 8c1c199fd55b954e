// Finds the library's side of a session from the block that the host holds.

#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "quarrix/spelling.h"
#include "spell/session.h"

namespace qx::spell {

// Null for a bad or freed handle, and for a block that is too small.
IcBuffer* LockSessionBlock(SpSessionHandle handle);

class SessionTable {
 public:
  // Writes the session's number into the four handles of `block`. False when no number is left.
  bool Add(std::unique_ptr<Session> session, IcBuffer& block);

  // Null unless `block` names an open session. A number is not soon given out again, so a stale
  // copy of a block names none.
  Session* Find(const IcBuffer& block) const;

  // Ends the session and clears the handles.
  void Remove(IcBuffer& block);

 private:
  std::map<uint16_t, std::unique_ptr<Session>> sessions_;
  uint16_t last_number_ = 0;

  // The session found last, as a host asks for the same one call after call.
  mutable uint16_t found_number_ = 0;
  mutable Session* found_ = nullptr;
};

// A session that works on a copy of the host's block, which is copied back on destruction.
class BorrowedSession {
 public:
  BorrowedSession(SpSessionHandle handle, const SessionTable& table);
  BorrowedSession(const BorrowedSession&) = delete;
  BorrowedSession& operator=(const BorrowedSession&) = delete;
  ~BorrowedSession();

  // False for a bad or stale handle.
  explicit operator bool() const { return session_ != nullptr; }
  Session& operator*() const { return *session_; }
  Session* operator->() const { return session_; }

 private:
  IcBuffer* block_;
  Session* session_;
};

}  // namespace qx::spell
