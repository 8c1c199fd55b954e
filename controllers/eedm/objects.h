// What EEDMCTL keeps behind the heads of its sessions, databases and cursors.

#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "controllers/eedm/column.h"
#include "controllers/eedm/parameter.h"
#include "controllers/eedm/sql.h"
#include "controllers/eedm/types.h"
#include "controllers/framework/objects.h"
#include "support/kit/host_memory.h"

namespace qx::eedm {

// Of a user, a password or an alias. Longer ones are cut.
inline constexpr size_t kLongestName = 8;
inline constexpr size_t kErrorBufferSize = 256;
inline constexpr int kSections = 10;
inline constexpr int kSectionsPerGroup = 5;

// A text that lies in its object.
template <size_t kCapacity>
class ShortText {
 public:
  ShortText(std::string_view text = {}) : size_(text.copy(bytes_.data(), kCapacity)) {}

  std::string_view view() const { return {bytes_.data(), size_}; }
  const char* c_str() const { return bytes_.data(); }
  uint16_t size() const { return static_cast<uint16_t>(size_); }

 private:
  std::array<char, kCapacity + 1> bytes_ = {};
  size_t size_;
};

using Name = ShortText<kLongestName>;
using Setting = ShortText<kErrorBufferSize>;

struct Session {
  Name user;
  Name password;
  Setting list_keywords;             // "df", the same for every database.
  uint16_t default_buffer_size = 0;  // "SB"
  Sqlca sqlca = {};
  std::array<char, kErrorBufferSize> buffer = {};  // For requests and for errors.
};

// The statement buffer follows it.
struct Database {
  Pictures pictures() const { return {date.view(), time.view(), timestamp.view()}; }

  HostResource memory;  // Of its cursors.
  Name alias;
  char use_mode;
  Setting date;
  Setting time;
  Setting timestamp;
  Sqlca sqlca = {};
  std::bitset<kSections + 1> taken_sections = {};
  std::array<char, kErrorBufferSize> error_buffer = {};
};

struct Cursor {
  int section;
  Descriptor result;
  Descriptor input;
  std::pmr::vector<Column> columns;
  std::pmr::vector<Parameter> markers;  // The first of each number holds the value.
  bool has_fetched = false;
  Name reference = {};
};

inline Session& SessionOf(CtlRequest& session) { return *ctl::CtlBodyOf<Session>(session); }
inline Cursor& CursorOf(CtlRequest& cursor) { return *ctl::CtlBodyOf<Cursor>(cursor); }

// Of a database or of one of its cursors.
inline Database& DatabaseOf(CtlRequest& object) {
  const bool is_cursor = object.head.signature == CTL_SIGNATURE_CURSOR;
  return *ctl::CtlBodyOf<Database>(is_cursor ? *object.head.parent : object);
}

}  // namespace qx::eedm
