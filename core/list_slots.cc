// The two lists of a session.

#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "controllers/util/text.h"
#include "core/runner.h"
#include "core/slots.h"
#include "core/text/lists.h"
#include "core/text/pattern_numbers.h"

namespace qx::core {
namespace {

// The host's list record. The controller's scratch follows it.
struct alignas(std::max_align_t) CoreList {
  ListRecord head;
  bool expects_name;  // The list was asked for one name, and nothing has come yet.
  char* texts;        // Those of the current item, in fixed memory.
  size_t texts_size;
};

// What the keywords of an item mean, in the order of the template's list.
struct Keyword {
  uint16_t state;
  uint16_t flags;
};

constexpr Keyword kKeywords[] = {
    {0x4000, 0}, {0, LIST_NEEDS_USER}, {0, LIST_NEEDS_PASSWORD},
    {0, 0x2000}, {0, 0x0010},          {0, 0x0020},
    {0, 0x0040}, {0, 0x0080},          {0, 0x003F},
};

CoreList& ListOf(ListRecord& record) { return reinterpret_cast<CoreList&>(record); }

int16_t CallOnList(CoreConnection& session, CoreList& list, int16_t operation) {
  session.request->head.list_scratch = &list + 1;
  return Call(*session.request, operation);
}

void FreeTexts(CoreConnection& session, CoreList& list) {
  FixedBlock::Adopt(session.host, std::exchange(list.texts, nullptr), list.texts_size).Reset();
  list.head = {};
}

// The name goes in as it is, so a pattern that needs it in quotes writes them itself.
bool CouldLeaveQuotes(const CoreConnection& session, const char* filter) {
  if (filter == nullptr) return false;
  const Characters& characters = session.dialect->characters();
  const std::string native = session.converter.ToNative(filter).value_or("");
  return native.find_first_of({characters.QuoteOf(NameClass::kLiteral), characters.quote_escape}) !=
         std::string::npos;
}

template <int kPattern>
int16_t BeginList(CoreConnection& session, const char* selector, const char* filter,
                  ListRecord* record) {
  if (record == nullptr) {
    return static_cast<int16_t>(sizeof(CoreList) + session.request->connection.list_state_size);
  }
  CoreList& list = ListOf(*record);
  list = {.expects_name = filter != nullptr};
  if (CouldLeaveQuotes(session, filter)) return session.Fail(RC_BAD_VALUE, name::kSetupData);
  const term::Test is_second = kPattern == pattern::kSecondList ? OnlyTest(0) : Always(false);
  const int16_t code = CoreCallPattern(
      session, kPattern,
      {selector, filter, session.owner.c_str(), session.password.c_str(), is_second});
  return code != RC_OK ? code : CoreMapStatus(CallOnList(session, list, CTL_LIST_OPEN), kPattern);
}

// The origin, the name and the description; the keywords follow them.
constexpr size_t kKeptTexts = 3;

void KeepTexts(CoreConnection& session, CoreList& list,
               std::span<const std::string, kKeptTexts> native) {
  std::string texts;
  std::array<size_t, kKeptTexts> offsets{};
  for (size_t i = 0; i < offsets.size(); ++i) {
    offsets[i] = texts.size();
    texts += session.converter.ToReadable(native[i]) + '\0';
  }
  list.texts = static_cast<char*>(FixedBlock::Allocate(session.host, texts.size()).Release());
  list.texts_size = texts.copy(list.texts, texts.size());
  list.head.origin = list.texts + offsets[0];
  list.head.name = list.texts + offsets[1];
  list.head.description = list.texts + offsets[2];
}

int16_t ReadKeywords(CoreConnection& session, ListRecord& record, std::string_view keywords) {
  const std::string_view known = session.dialect->text(pattern::kListKeywords);
  for (const std::string_view word : ctl::ListItems(keywords)) {
    if (word.empty()) break;
    const size_t position = CoreListFind(known, word);
    if (position == 0 || position > std::size(kKeywords)) {
      return session.Fail(RC_GENERAL_FAILURE, name::kBrowseData);
    }
    record.state |= kKeywords[position - 1].state;
    record.flags |= kKeywords[position - 1].flags;
  }
  return RC_OK;
}

int16_t NextListItem(CoreConnection& session, ListRecord& record) {
  CoreList& list = ListOf(record);
  FreeTexts(session, list);
  // The end of a list that was to have one name says that there is no such database.
  const int origin = std::exchange(list.expects_name, false) ? pattern::kDatabaseList : 0;

  std::array<std::string, CTL_LIST_LAST_PART> parts;
  for (int16_t part = CTL_LIST_STEP; part <= CTL_LIST_LAST_PART; ++part) {
    session.request->connection.list_part = part;
    const int16_t code = MapStrictly(CallOnList(session, list, CTL_LIST_NEXT), origin);
    if (code != RC_OK) return code;
    if (part != CTL_LIST_STEP) parts[part - 1] = ReplyOf(*session.request);
  }
  KeepTexts(session, list, std::span(parts).first<kKeptTexts>());
  return ReadKeywords(session, record, parts.back());
}

int16_t EndList(CoreConnection& session, ListRecord& record) {
  FreeTexts(session, ListOf(record));
  return CoreMapStatus(CallOnList(session, ListOf(record), CTL_LIST_CLOSE));
}

}  // namespace

void AddListSlots(DriverOpTable& slots) {
  slots.BEGIN_DATABASE_LIST = kOnConnection<BeginList<pattern::kDatabaseList>>;
  slots.BEGIN_SECOND_LIST = kOnConnection<BeginList<pattern::kSecondList>>;
  slots.NEXT_LIST_ITEM = kOnConnection<NextListItem>;
  slots.END_LIST = kOnConnection<EndList>;
}

}  // namespace qx::core
