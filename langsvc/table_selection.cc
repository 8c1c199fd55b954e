// Choosing the tables for a locale from a directory.

#include <algorithm>
#include <span>

#include "langsvc/info_record.h"
#include "langsvc/table.h"

namespace qx::langsvc {
namespace {

// Filters a directory of tables by class, revision, locale and charset, and leaves the survivors
// as a null-terminated list in the caller's array. One pass over the directory adds what fits; the
// list is then narrowed in place, so a later filter sees just what the earlier ones left. The
// search for translate tables runs the general search first and narrows its list further. Setting
// up a record repeats the search for each table class with one shared work list and takes the
// first entry left.
constexpr std::string_view kAnyCode = "**";
constexpr size_t kCodeSize = 2;
// Codes stand one separator apart, so the code at index n starts at 3 * n: in US,CA the second
// starts at 3.
constexpr size_t kCodeStride = kCodeSize + 1;

bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

// A requested country or language; nothing stands for any.
std::optional<std::string_view> Requested(const char* code) {
  // Null and a text with the wildcard anywhere in it both count as no request.
  if (!code || Contains(code, kAnyCode)) return std::nullopt;
  return code;
}

enum class LocaleMatch { kNone, kLoose, kExact };

// The nth country of a table goes with its nth language.
LocaleMatch MatchPairs(std::string_view countries, std::string_view languages,
                       std::string_view country, std::string_view language) {
  // The shorter list sets the end, so a code without a partner in the other list is not compared.
  for (size_t at = 0; at < countries.size() && at < languages.size(); at += kCodeStride) {
    const std::string_view their_country = countries.substr(at, kCodeSize);
    const std::string_view their_language = languages.substr(at, kCodeSize);
    // Just the first two characters of a request count. A shorter request equals no two-character
    // code and can fit through a wildcard alone.
    const bool same_country = their_country == country.substr(0, kCodeSize);
    const bool same_language = their_language == language.substr(0, kCodeSize);
    if (same_country && same_language) return LocaleMatch::kExact;
    if ((same_country || their_country == kAnyCode) &&
        (same_language || their_language == kAnyCode)) {
      return LocaleMatch::kLoose;
    }
  }
  return LocaleMatch::kNone;
}

LocaleMatch MatchLocale(TableHeader table, std::optional<std::string_view> country,
                        std::optional<std::string_view> language) {
  const std::string_view countries = table.Text(header::kCountries);
  const std::string_view languages = table.Text(header::kLanguages);
  if (country && language) return MatchPairs(countries, languages, *country, *language);
  // With one half requested there is no pair to match, so the code may stand anywhere in the
  // table's list.
  if (country && !Contains(countries, *country)) return LocaleMatch::kNone;
  if (language && !Contains(languages, *language)) return LocaleMatch::kNone;
  // With nothing requested every table arrives here. An exact match takes both halves.
  return LocaleMatch::kLoose;
}

bool IsGeneric(TableHeader table) {
  return Contains(table.Text(header::kCountries), kAnyCode) ||
         Contains(table.Text(header::kLanguages), kAnyCode);
}

bool Translates(TableHeader table, CharsetId charset) {
  // The charset may be on either side of the table; direction plays no part.
  return table.table_class() == TABLE_TRANSLATE &&
         (table.charset() == charset || table.second_charset() == charset);
}

bool ServesCharset(TableHeader table, CharsetId charset) {
  return charset == CHARSET_ANY || table.charset() == CHARSET_ANY || table.charset() == charset ||
         Translates(table, charset);
}

// Asking for the highest lets every revision through, since the highest is known only after the
// whole directory has been seen.
bool HasRevision(TableHeader table, uint16_t revision) {
  return revision == TXS_ANY_REVISION || revision == TXS_HIGHEST_REVISION ||
         revision == table.revision();
}

// A caller's list of directory entries, which always ends with a null pointer.
class Candidates {
 public:
  // The constructor writes the null at once, so a search that finds nothing still leaves a valid
  // empty list.
  static Candidates Empty(const T3Table** list) { return {list, 0}; }
  static Candidates Filled(const T3Table** list) {
    size_t size = 0;
    while (list[size]) ++size;
    return {list, size};
  }

  TxsStatus status() const { return size_ > 0 ? TXS_OK : TXS_TABLE_NOT_FOUND; }

  // Overwrites the null and sets a new one behind it, so the array needs one slot more than the
  // entries it may receive: entry_count + 1 when all of them fit.
  void Add(const T3Table* entry) {
    list_[size_] = entry;
    Resize(size_ + 1);
  }

  template <typename Predicate>
  void DropIf(Predicate drop) {
    // Survivors keep their directory order, which decides who is first. Pointers beyond the new
    // null are leftovers.
    const T3Table** const end = std::remove_if(
        list_, list_ + size_, [&](const T3Table* entry) { return drop(TableHeader(entry)); });
    Resize(end - list_);
  }

  void KeepHighestRevision() {
    uint16_t highest = 0;
    for (const T3Table* entry : std::span(list_, size_)) {
      highest = std::max(highest, TableHeader(entry).revision());
    }
    DropIf([&](TableHeader table) { return table.revision() != highest; });
  }

 private:
  Candidates(const T3Table** list, size_t size) : list_(list) { Resize(size); }

  void Resize(size_t size) {
    size_ = size;
    list_[size_] = nullptr;
  }

  const T3Table** list_;
  size_t size_ = 0;
};

// Classes whose absence does not raise the class-missing flag are ruled out here.
constexpr bool IsRequired(TableClass table_class) {
  return table_class != TABLE_LEAD_BYTE && table_class != TABLE_COLLATE_2TO1 &&
         table_class != TABLE_UNICODE_11 && table_class != TABLE_UNICODE_12 &&
         table_class != TABLE_COLLATE_1TO2;
}

}  // namespace

extern "C" {

TxsStatus TXS_FIND_TABLES(const TableDirectory* directory, uint16_t entry_size,
                          uint16_t entry_count, TableClass table_class, CharsetId charset,
                          uint16_t revision, const char* country, const char* language,
                          const T3Table** list) {
  // An entry must hold a whole header, since the loop reads headers entry_size bytes apart. The
  // list is untouched on this return.
  if (!directory || entry_size < directory::kHeaderSize || entry_count == 0 || !list) {
    return TXS_ERR_BAD_ARGUMENT;
  }
  Candidates candidates = Candidates::Empty(list);
  bool has_exact_match = false;
  for (size_t i = 0; i < entry_count; ++i) {
    const T3Table* entry = AsTable(reinterpret_cast<const char*>(directory) + i * entry_size);
    const TableHeader table(entry);
    // Tested before the class, so a bad entry of an unrelated class also ends the search. Entries
    // added so far stay in the list.
    if (!table.HasSignature()) return TXS_ERR_BAD_SIGNATURE;
    if (table.table_class() != table_class || !HasRevision(table, revision)) continue;
    const LocaleMatch match = MatchLocale(table, Requested(country), Requested(language));
    if (match == LocaleMatch::kNone || !ServesCharset(table, charset)) continue;
    candidates.Add(entry);
    has_exact_match |= match == LocaleMatch::kExact;
  }
  // For US and EN, a table of ** and ** is dropped beside one of US and EN, but kept when no exact
  // table turned up.
  if (has_exact_match) candidates.DropIf(IsGeneric);
  // Must follow the drop above. Given an exact table of revision 3 and a generic one of revision
  // 5, the generic goes first and 3 is then the highest; in the other order nothing would be left.
  if (revision == TXS_HIGHEST_REVISION) candidates.KeepHighestRevision();
  return candidates.status();
}

TxsStatus TXS_FIND_XLATE_TABLES(const TableDirectory* directory, uint16_t entry_size,
                                uint16_t entry_count, CharsetId charset_a, CharsetId charset_b,
                                uint16_t revision, const char* country, const char* language,
                                const T3Table** list) {
  const TxsStatus status = TXS_FIND_TABLES(directory, entry_size, entry_count, TABLE_TRANSLATE,
                                           CHARSET_ANY, revision, country, language, list);
  if (status != TXS_OK) return status;
  Candidates candidates = Candidates::Filled(list);
  // The search accepted any charset, so both are demanded here, in whichever direction.
  candidates.DropIf([&](TableHeader table) {
    return !Translates(table, charset_a) || !Translates(table, charset_b);
  });
  return candidates.status();
}

TxsStatus TXS_SETUP_INFO(InfoHandle handle, CharsetId charset, uint16_t group,
                         const char* unknown_text, const char* country, const char* language,
                         CharsetId charset_a, CharsetId charset_b, const TableDirectory* directory,
                         const T3Table** work_list, uint16_t entry_size, uint16_t entry_count,
                         uint16_t* flags) {
  if (!Resolve(handle) || !work_list || !directory || !flags) return TXS_ERR_BAD_ARGUMENT;
  *flags = 0;
  TXS_SET_INFO_UNKCHAR(handle, unknown_text);
  TXS_SET_INFO_CHARSET(handle, charset, group);

  const auto find = [&](TableClass table_class) {
    if (table_class == TABLE_TRANSLATE) {
      return TXS_FIND_XLATE_TABLES(directory, entry_size, entry_count, charset_a, charset_b,
                                   TXS_HIGHEST_REVISION, country, language, work_list);
    }
    return TXS_FIND_TABLES(directory, entry_size, entry_count, table_class, charset,
                           TXS_HIGHEST_REVISION, country, language, work_list);
  };

  bool several_candidates = false;
  bool class_missing = false;
  // The translate table is chosen last.
  for (TableClass previous = 1; previous <= TABLE_CLASS_COUNT; ++previous) {
    // The remainder starts the round at class 2 and ends it at class 1: with five classes, 2, 3,
    // 4, 5, 1. The work list finally holds what the search for class 1 left.
    const TableClass table_class = previous % TABLE_CLASS_COUNT + 1;
    const TxsStatus status = find(table_class);
    if (status == TXS_TABLE_NOT_FOUND) {
      class_missing |= IsRequired(table_class);
      continue;
    }
    // Other failures end the setup midway; the tables set for earlier classes are not taken back.
    if (status != TXS_OK) return status;
    TXS_SET_INFO_TABLE(handle, table_class, work_list[0]);
    // Slot 1 can be read because a successful search leaves at least one entry and a null behind
    // it.
    several_candidates |= work_list[1] != nullptr;
  }
  if (several_candidates) *flags = SETUP_SEVERAL_CANDIDATES;
  // Assigned, not added, so a missing class hides the report of several candidates.
  if (class_missing) *flags = SETUP_CLASS_MISSING;
  return TXS_OK;
}

}  // extern "C"
}  // namespace qx::langsvc
