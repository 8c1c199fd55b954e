/*
 * Lists the data sources for the host, one per call. `OdbBeginDatabaseList` sets up a record in
 * the host's memory, `OdbNextListItem` advances it according to its `ListState`, and `OdbEndList`
 * clears it. With a filter the list holds at most the one named entry; without one it goes through
 * the manager's sources, preceded by the current directory for a dBASE instance. The record owns
 * the texts it shows, and `open_lists` on the instance counts the lists begun and not yet ended.
 */
#include "odbc/source_list.h"

#include <array>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "odbc/ansi.h"
#include "odbc/data_sources.h"
#include "odbc/failure.h"
#include "platform/ascii.h"
#include "platform/drives.h"
#include "platform/file_system.h"
#include "support/kit/common_slots.h"

namespace qx::odbc {
namespace {

// The manager describes a source by its driver, which may be a whole native path.
constexpr size_t kDescriptionSize = 1024;

// `kNotOpen` must stay first: its value is zero, which is what `OdbEndList` leaves in a cleared
// record.
enum class ListState : uint8_t {
  kNotOpen,
  kFresh,
  kAfterCurrentDirectory,
  kAmongSources,
  kAfterLastSource,  // The manager would start again if it were asked.
  kAfterNamedEntry,
  kAfterLookup,
};

// The host's record in full.
struct SourceList {
  // Must be the first member, because the host passes a reference to the head and `ListOf` turns
  // it into the whole record.
  ListRecord head;
  ListState state;
  FixedBlock filter;
  FixedBlock name;
  FixedBlock description;
};
// Only in a standard-layout type is the address of the first member sure to be that of the object,
// and `ListOf` depends on it.
static_assert(std::is_standard_layout_v<SourceList>);

SourceList& ListOf(ListRecord& record) { return reinterpret_cast<SourceList&>(record); }

struct Entry {
  std::string name;
  // Absent for a name that no source has, which differs from a description that is empty.
  std::optional<std::string> description;
  uint16_t flags = 0;
};

FixedBlock FixedText(const HostServices& host, std::string_view text) {
  FixedBlock block = FixedBlock::Allocate(host, text.size() + 1);
  // `copy` returns the number of characters copied, which is the index of the terminator: "abc"
  // takes 4 bytes and gets its NUL at index 3.
  block.data<char>()[text.copy(block.data<char>(), text.size())] = '\0';
  return block;
}

// The pointers in the head lead into the list's own blocks, so the host can read them until the
// next entry is delivered or the list ends. The state changes only after the texts are in place.
int16_t Deliver(OdbDriverInstance& instance, SourceList& list, const Entry& entry,
                ListState state) {
  FixedBlock name = FixedText(instance.host, entry.name);
  list.description =
      entry.description ? FixedText(instance.host, *entry.description) : FixedBlock();
  list.name = std::move(name);
  list.head = {.flags = entry.flags,
               .name = list.name.data<char>(),
               .description = list.description.data<char>()};
  list.state = state;
  return instance.error.OdbSetError(RC_OK);
}

// An instance that is bound to a known ODBC driver lists only that driver's sources.
bool IsListed(const OdbDriverInstance& instance, const DataSource& source) {
  return instance.driver_kind() == DriverKind::kOther ||
         EqualsIgnoringCase(source.DriverFile(), instance.driver_file());
}

// The next source that has the `wanted` name, or any name if that is empty.
std::optional<Entry> FindSource(OdbDriverInstance& instance, SQLUSMALLINT direction,
                                std::string_view wanted) {
  // The caller's direction counts for the first request only; after a source that does not match,
  // the search goes on with the next.
  for (;; direction = SQL_FETCH_NEXT) {
    std::array<char, kNameSize> name = {};
    std::array<char, kDescriptionSize> description = {};
    SQLSMALLINT length = 0;
    const int16_t code = instance.Map(
        SQLDataSources(instance.environment, direction, SqlText(name.data()), name.size(), &length,
                       SqlText(description.data()), description.size(), &length));
    if (code != RC_END_OF_DATA) Check(code);
    // An empty name ends the list as well.
    if (code == RC_END_OF_DATA || name.front() == '\0') return std::nullopt;

    const DataSource source(name.data());
    if ((wanted.empty() || EqualsIgnoringCase(source.name(), wanted)) &&
        IsListed(instance, source)) {
      return Entry{source.name(), description.data(), source.AccessFlags()};
    }
  }
}

// The end is remembered in the state, so that later calls answer without asking the manager.
int16_t NextSource(OdbDriverInstance& instance, SourceList& list, SQLUSMALLINT direction) {
  if (const std::optional<Entry> entry = FindSource(instance, direction, "")) {
    return Deliver(instance, list, *entry, ListState::kAmongSources);
  }
  list.state = ListState::kAfterLastSource;
  return RC_END_OF_DATA;
}

// A name that is no source's may still be one that the bound ODBC driver can open.
int16_t LookUp(OdbDriverInstance& instance, SourceList& list) {
  const std::string name = list.filter.data<char>();
  // Searches from the first source, ignoring case. A source found here brings its own description
  // and flags.
  std::optional<Entry> entry = FindSource(instance, SQL_FETCH_FIRST, name);
  // An unregistered name is accepted only by a bound instance. If its driver treats files as
  // tables, the name must be an existing directory; otherwise it is taken as given, with no
  // description and flags of 0.
  if (!entry && instance.is_bound() &&
      (!DriverSettings(instance.driver_file()).TablesAreFiles() ||
       platform::DirectoryExists(name))) {
    entry = Entry{name};
  }
  // The state stays `kFresh`, so another call repeats the lookup.
  if (!entry) return instance.error.OdbSetError(RC_UNKNOWN_DATABASE);
  return Deliver(instance, list, *entry, ListState::kAfterNamedEntry);
}

int16_t FirstEntry(OdbDriverInstance& instance, SourceList& list) {
  if (list.filter) return LookUp(instance, list);
  // Without a filter, a dBASE instance offers the current directory first, since a directory can
  // serve as its database. The manager's sources follow from the first one.
  if (instance.driver_kind() != DriverKind::kDbase) {
    return NextSource(instance, list, SQL_FETCH_FIRST);
  }
  const platform::Result<std::string> directory = platform::CurrentDirectory();
  if (!directory.ok()) return instance.error.OdbSetError(RC_BAD_ARGUMENT);
  return Deliver(instance, list, {*directory, ""}, ListState::kAfterCurrentDirectory);
}

}  // namespace

int16_t OdbBeginDatabaseList(OdbDriverInstance& instance, const char* /*selector*/,
                             const char* filter, ListRecord* record) {
  // A null record is a question about size: the host learns how many bytes to provide, and no list
  // is begun.
  if (record == nullptr) return sizeof(SourceList);
  // An empty name leaves the record without a filter block, which `FirstEntry` takes as a request
  // for all sources.
  const std::string name = OdbToAnsi(TextOrEmpty(filter), kNameFilterSize);
  ::new (record) SourceList{.state = ListState::kFresh,
                            .filter = name.empty() ? FixedBlock() : FixedText(instance.host, name)};
  ++instance.open_lists;
  return RC_OK;
}

// A list with a filter gives its entry, then the end of the data, then `RC_SEQUENCE`. A list
// without one repeats the end for as long as it is asked.
int16_t OdbNextListItem(OdbDriverInstance& instance, ListRecord& record) {
  SourceList& list = ListOf(record);
  switch (list.state) {
    case ListState::kFresh:
      return FirstEntry(instance, list);
    case ListState::kAfterCurrentDirectory:
      return NextSource(instance, list, SQL_FETCH_FIRST);
    case ListState::kAmongSources:
      return NextSource(instance, list, SQL_FETCH_NEXT);
    case ListState::kAfterLastSource:
      return RC_END_OF_DATA;
    case ListState::kAfterNamedEntry:
      list.state = ListState::kAfterLookup;
      return instance.error.OdbSetError(RC_END_OF_DATA);
    // Reached for a record that is not open, and for a named list that has already reported its
    // end.
    default:
      return instance.error.OdbSetError(RC_SEQUENCE);
  }
}

int16_t OdbEndList(OdbDriverInstance& instance, ListRecord& record) {
  SourceList& list = ListOf(record);
  // Ending a list twice lowers the count once, because the first call leaves the state at
  // `kNotOpen`.
  if (list.state != ListState::kNotOpen) --instance.open_lists;
  // Assigning an empty record releases the filter, name and description, so the host's pointers to
  // them end here.
  list = {};
  return RC_OK;
}

}  // namespace qx::odbc
