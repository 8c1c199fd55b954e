#include "platform/search.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <tuple>

#include "platform/bytes.h"
#include "platform/code_page.h"
#include "platform/internal/location.h"
#include "platform/internal/names.h"
#include "platform/internal/process_wide.h"
#include "platform/path.h"

namespace qx::platform {
namespace {

constexpr size_t kBaseLength = 8;
constexpr size_t kExtensionLength = 3;

// A SearchState holds the number of the search (32 bits; 0 for none), the attribute mask, and the
// name given last with a NUL after it. Going on from a name, not from a place in the listing, is
// what lets the directory change meanwhile.
constexpr size_t kNumberOffset = 0;
constexpr size_t kMaskOffset = 4;
constexpr size_t kLastNameOffset = 5;

// A name or a pattern as eight and three bytes padded with blanks, with "*" spelt out as "?".
std::optional<std::string> PaddedForm(std::string_view name) {
  const auto pad = [](std::string_view field, size_t length) -> std::optional<std::string> {
    const size_t star = field.find('*');
    std::string padded(field.substr(0, star));
    if (padded.size() > length) return std::nullopt;
    padded.resize(length, star == std::string_view::npos ? ' ' : '?');
    return padded;
  };
  const size_t point = name.find('.');
  const std::string_view extension = point == std::string_view::npos ? "" : name.substr(point + 1);
  if (name.empty() || point == 0 || extension.find('.') != std::string_view::npos) {
    return std::nullopt;
  }
  const std::optional<std::string> padded_base = pad(name.substr(0, point), kBaseLength);
  const std::optional<std::string> padded_extension = pad(extension, kExtensionLength);
  if (!padded_base || !padded_extension) return std::nullopt;
  return *padded_base + *padded_extension;
}

// The upper-case name under which a search gives an entry, if it is 8.3 and matches.
std::optional<std::string> MatchingName(const std::string& entry, std::string_view padded_pattern) {
  constexpr std::string_view kOnlyInLongNames = " +,;=[]";
  if (entry.find_first_of(kOnlyInLongNames) != std::string::npos) return std::nullopt;
  std::optional<std::string> name = internal::SpellName(internal::UpperCaseName(entry));
  const std::optional<std::string> padded = name ? PaddedForm(*name) : std::nullopt;
  const auto fits = [](char wanted, char actual) { return wanted == '?' || wanted == actual; };
  if (!padded || !std::ranges::equal(padded_pattern, *padded, fits)) return std::nullopt;
  return name;
}

struct Search {
  std::string directory;  // Native.
  std::string padded_pattern;

  bool operator<(const Search& other) const {
    return std::tie(directory, padded_pattern) < std::tie(other.directory, other.padded_pattern);
  }
};

// From the name that a search gives to the name on the disk.
using Listing = std::map<std::string, std::string>;

// Of names that differ only in case, a path in upper case reaches the one that ranks first.
auto Rank(const std::string& entry) {
  return std::tuple(entry != internal::UpperCaseName(entry),
                    entry != internal::LowerCaseName(entry), entry);
}

Result<Listing> ReadListing(const Search& search) {
  const Result<std::vector<std::string>> entries = internal::ReadDirectory(search.directory);
  if (!entries.ok()) return entries.error();
  Listing listing;
  for (const std::string& entry : *entries) {
    const std::optional<std::string> name = MatchingName(entry, search.padded_pattern);
    if (!name) continue;
    const auto [place, is_new] = listing.emplace(*name, entry);
    if (!is_new && Rank(entry) < Rank(place->second)) place->second = entry;
  }
  return listing;
}

// Numbers the searches, since a state has no room for a path. Nobody ends a search, so equal ones
// share a number, and only the latest few keep their listings; the others read theirs again.
class Searches {
 public:
  uint32_t Begin(const Search& search) {
    if (!numbers_.contains(search)) {
      searches_.push_back(search);
      numbers_.emplace(search, searches_.size());
    }
    const uint32_t number = numbers_.at(search);
    std::erase_if(listings_, [&](const Kept& kept) { return kept.number == number; });
    return number;
  }

  const Search* Find(uint32_t number) const {
    return number >= 1 && number <= searches_.size() ? &searches_[number - 1] : nullptr;
  }

  Result<const Listing*> ListingOf(uint32_t number) {
    const auto kept = std::ranges::find(listings_, number, &Kept::number);
    if (kept != listings_.end()) return &kept->listing;
    Result<Listing> listing = ReadListing(*Find(number));
    if (!listing.ok()) return listing.error();
    if (listings_.size() == kKeptListings) listings_.pop_front();
    listings_.push_back({number, std::move(*listing)});
    return &listings_.back().listing;
  }

 private:
  static constexpr size_t kKeptListings = 16;

  struct Kept {
    uint32_t number;
    Listing listing;
  };

  std::vector<Search> searches_;
  std::map<Search, uint32_t> numbers_;
  std::deque<Kept> listings_;
};

// Nothing for an entry that has vanished, or is neither a file nor a directory.
std::optional<FileInfo> Describe(const std::string& directory, const std::string& entry) {
  const Result<internal::NativeInfo> info = internal::Stat(internal::JoinNative(directory, entry));
  if (!info.ok() || !(S_ISREG(info->st_mode) || S_ISDIR(info->st_mode))) return std::nullopt;
  return internal::DescribeFile(entry, *info);
}

bool IsWanted(const std::optional<FileInfo>& info, uint8_t attribute_mask) {
  if (!info || attribute_mask == kAttributeVolume) return false;
  return !info->is_directory() || (attribute_mask & kAttributeDirectory) != 0;
}

std::optional<std::string> PaddedPattern(std::string_view pattern) {
  const std::optional<std::string> text = OemToUtf8(pattern);
  const std::optional<std::string> upper =
      text ? Utf8ToOem(internal::UpperCaseName(*text)) : std::nullopt;
  return upper ? PaddedForm(*upper) : std::nullopt;
}

// A search without wildcards needs neither a listing nor a state.
Result<DirectoryEntry> FindOne(std::string_view path, std::string_view padded_pattern,
                               uint8_t attribute_mask) {
  const Result<internal::Location> location = internal::Locate(path);
  if (!location.ok()) return location.error();
  const std::optional<std::string> name = MatchingName(location->name, padded_pattern);
  const std::optional<FileInfo> info = Describe(location->directory, location->name);
  if (!name || !IsWanted(info, attribute_mask)) return DosError::kNoMoreFiles;
  return DirectoryEntry{*name, *info};
}

void StoreLastName(SearchState& state, std::string_view name) {
  const ByteSpan field = ByteSpan(state).subspan(kLastNameOffset);
  std::ranges::fill(field, std::byte{0});
  std::ranges::copy(AsBytes(name), field.begin());
}

}  // namespace

Result<DirectoryEntry> FindFirst(std::string_view pattern, uint8_t attribute_mask,
                                 SearchState& state) {
  state = {};
  if (pattern.empty() || pattern.size() > kMaxPathLength) return DosError::kPathNotFound;
  const std::string_view directory_part = DirectoryPart(pattern);
  const Result<std::string> directory =
      internal::LocateDirectory(directory_part.empty() ? "." : directory_part);
  if (!directory.ok()) return directory.error();

  const std::optional<std::string> padded = PaddedPattern(NamePart(pattern));
  if (!padded) return DosError::kNoMoreFiles;
  if (padded->find('?') == std::string::npos) return FindOne(pattern, *padded, attribute_mask);

  const uint32_t number = internal::ProcessWide<Searches>().Begin({*directory, *padded});
  WriteLe<uint32_t>(state, kNumberOffset, number);
  WriteLe<uint8_t>(state, kMaskOffset, attribute_mask);
  return FindNext(state);
}

Result<DirectoryEntry> FindNext(SearchState& state) {
  Searches& searches = internal::ProcessWide<Searches>();
  ByteReader reader(state);
  const auto number = reader.Le<uint32_t>();
  const auto attribute_mask = reader.Le<uint8_t>();
  const std::string last_name(reader.TakeText());
  const Search* search = searches.Find(number);
  if (search == nullptr || !reader.ok()) return DosError::kNoMoreFiles;

  const Result<const Listing*> listing = searches.ListingOf(number);
  if (!listing.ok()) return listing.error();
  for (auto next = (*listing)->upper_bound(last_name); next != (*listing)->end(); ++next) {
    const auto& [name, entry] = *next;
    const std::optional<FileInfo> info = Describe(search->directory, entry);
    if (!IsWanted(info, attribute_mask)) continue;
    StoreLastName(state, name);
    return DirectoryEntry{name, *info};
  }
  state = {};
  return DosError::kNoMoreFiles;
}

Result<std::vector<DirectoryEntry>> ListDirectory(std::string_view directory) {
  const Result<std::string> native = internal::LocateDirectory(directory);
  if (!native.ok()) return native.error();
  const Result<std::vector<std::string>> entries = internal::ReadDirectory(*native);
  if (!entries.ok()) return entries.error();

  std::vector<std::pair<std::string, std::string>> sorted;
  for (const std::string& entry : *entries) {
    sorted.emplace_back(internal::UpperCaseName(entry), entry);
  }
  std::ranges::sort(sorted);

  std::vector<DirectoryEntry> listing;
  for (const auto& [sort_key, entry] : sorted) {
    const std::optional<std::string> name = internal::SpellName(entry);
    const std::optional<FileInfo> info = Describe(*native, entry);
    if (name && info) listing.push_back({*name, *info});
  }
  return listing;
}

}  // namespace qx::platform
