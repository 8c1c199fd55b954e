// What MSSCTL keeps behind the heads of its sessions, databases and cursors.

#pragma once

#include <array>
#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>

#include "controllers/framework/objects.h"
#include "controllers/mss/pool.h"
#include "controllers/mss/result.h"
#include "controllers/mss/values.h"
#include "support/kit/host_memory.h"

namespace qx::mss {

inline constexpr size_t kErrorBufferSize = 255;

struct Session {
  // Keeps a copy of the log-in text, in which the settings lie.
  Session(const HostServices& host, std::string_view login_text);

  // Empty if it is absent.
  std::string_view Setting(std::string_view key) const;

  HostResource memory;  // Also of its databases and cursors.
  std::pmr::string settings;
  std::pmr::string server;
  bool is_gateway;        // "DG": there is no USE, and the other side begins transactions.
  bool always_transacts;  // "NT": even a query for update begins one.
  Login login;
  Pool pool;
  Lease list;                                      // While a list of databases is open.
  std::array<char, kErrorBufferSize> buffer = {};  // For requests and for errors.
};

// The statement buffer follows it.
struct Database {
  Session& session;
  std::pmr::string name;
  Lease transaction = {};     // While one is open.
  uint16_t column_sizes = 0;  // The running total of CTL_ADD_COL_SIZE.
  std::array<char, kErrorBufferSize> error_buffer = {};
};

struct Cursor {
  Lease connection;  // None if the statement ran in the transaction.
  Result result;
  int32_t count;  // The rows that the statement changed.
  std::pmr::string reference;
  Converter converter = {};
};

inline Session& SessionOf(CtlRequest& session) { return *ctl::CtlBodyOf<Session>(session); }
inline Database& DatabaseOf(CtlRequest& database) { return *ctl::CtlBodyOf<Database>(database); }
inline Cursor& CursorOf(CtlRequest& cursor) { return *ctl::CtlBodyOf<Cursor>(cursor); }

}  // namespace qx::mss
