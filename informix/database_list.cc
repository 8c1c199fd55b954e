#include "informix/database_list.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "informix/connection.h"
#include "informix/system_tables.h"
#include "platform/ascii.h"
#include "standins/esql/esql.h"

namespace qx::informix {
namespace {

constexpr int16_t kMaxDatabases = 100;
constexpr uint16_t kFirstModeFlags = 0x2010;
constexpr uint16_t kSecondModeFlags = 0x2020;

using Name = std::array<char, kNameSize>;

// What the driver keeps in the host's list record.
struct IfxDatabaseList {
  enum class State : int16_t { kClosed, kFresh, kDelivered, kEnded };

  ListRecord head;
  int16_t count;
  int16_t index;
  State state;
  std::array<char, kFilterSize> filter;
  HostRef names;  // kMaxDatabases of `Name`.
};

using State = IfxDatabaseList::State;

IfxDatabaseList& ListOf(ListRecord& head) { return reinterpret_cast<IfxDatabaseList&>(head); }

// Gives the number of names. A server that cannot be asked has none.
int16_t IfxReadDatabaseList(std::span<Name> names) {
  std::array<char*, kMaxDatabases> found = {};
  std::array<char, kMaxDatabases* kNameSize> area = {};
  int16_t count = 0;
  if (WSQGETDBS(&count, found.data(), kMaxDatabases, area.data(), area.size()) != SQLCODE_OK) {
    count = 0;
  }
  for (int16_t i = 0; i < count; ++i)
    std::string_view(found[i]).copy(names[i].data(), kNameSize - 1);
  IfxEsqlExit();
  return count;
}

int16_t IndexOf(std::span<const Name> names, std::string_view wanted) {
  const auto found = std::ranges::find_if(
      names, [wanted](const Name& name) { return EqualsIgnoringCase(name.data(), wanted); });
  return static_cast<int16_t>(found - names.begin());
}

void Begin(IfxSession& session, const char* filter, IfxDatabaseList& list) {
  const auto native = session.charsets.first().IfxLmbcsToNative(filter, kFilterSize);
  if (!native) Fail(kGeneric, RC_NO_DATA_SOURCE);
  native->copy(list.filter.data(), kFilterSize - 1);
  if (session.mode == kFirstMode) list.head.flags = kFirstModeFlags;
  if (session.mode == kSecondMode) list.head.flags = kSecondModeFlags;
  list.head.name = list.filter.data();
  try {
    list.names = HostArray<Name>(session.host, kMaxDatabases).Release();
  } catch (const std::bad_alloc&) {
    Fail(RC_NO_MEMORY, RC_GENERAL_FAILURE);
  }
  list.state = State::kFresh;
  ++session.open_lists;
}

}  // namespace

bool IsListedDatabase(std::string_view name) {
  std::vector<Name> names(kMaxDatabases);
  names.resize(IfxReadDatabaseList(names));
  return IndexOf(names, name) < std::ssize(names);
}

int16_t IfxBeginDatabaseList(DriverObject& driver, const char* /*selector*/, const char* filter,
                             ListRecord* list) {
  if (list == nullptr) return sizeof(IfxDatabaseList);
  IfxSession* session = SessionOf(driver);
  if (session == nullptr) return RC_NO_HANDLE;
  Begin(*session, filter, *::new (list) IfxDatabaseList());
  return RC_OK;
}

int16_t IfxNextListItem(IfxSession& session, ListRecord& head) {
  IfxDatabaseList& list = ListOf(head);
  if (list.state == State::kClosed || list.state == State::kEnded) Fail(kGeneric, RC_SEQUENCE);
  const std::span<Name> names = HostMemory(session.host).Array<Name>(list.names, kMaxDatabases);
  const std::string_view filter = list.filter.data();
  if (list.state == State::kDelivered) {
    list.index = filter.empty() ? static_cast<int16_t>(list.index + 1) : list.count;
  } else {
    if (list.count == 0) list.count = IfxReadDatabaseList(names);
    list.index = filter.empty() ? int16_t{0} : IndexOf(names.first(list.count), filter);
    if (!filter.empty() && list.index == list.count) Fail(RC_UNKNOWN_DATABASE);
    if (list.count == 0) return RC_END_OF_DATA;
  }
  if (list.index == list.count) {
    list.state = State::kEnded;
    return RC_END_OF_DATA;
  }
  head = {.name = names[list.index].data()};
  list.state = State::kDelivered;
  return RC_OK;
}

int16_t IfxEndList(IfxSession& session, ListRecord& head) {
  IfxDatabaseList& list = ListOf(head);
  if (std::exchange(list.state, State::kClosed) == State::kClosed) return RC_OK;
  --session.open_lists;
  if (!HostArray<Name>::Adopt(session.host, list.names, kMaxDatabases).Reset()) {
    Fail(RC_BAD_ARGUMENT, RC_GENERAL_FAILURE);
  }
  return RC_OK;
}

}  // namespace qx::informix
