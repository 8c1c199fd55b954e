/*
 * Carries out one user dictionary operation per call on a record that holds the request, the store
 * and the result. SpUserDictOp checks the word and language, RunOperation picks the operation, and
 * Report writes the outcome into the record. Lookup, addition and deletion rest on
 * SpUserDictLookup, whose findings stay in the record. Listings and wildcard searches run over
 * several calls and remember heap offsets. Deletion moves the heap, so it is refused during a
 * listing and corrects the place of a wildcard search.
 */
#include "spell/user/user_dict.h"

#include <algorithm>
#include <utility>

#include "spell/characters.h"
#include "spell/user/marks.h"
#include "spell/user/wildcard.h"

namespace qx::spell {
namespace {

using enum UserDictDetail;

constexpr char kDefaultMark = '=';
constexpr int32_t kDefaultGrowStep = 2048;
constexpr int kLanguageCodes = 32;
constexpr size_t kMaxUserHomographs = 10;

// What one wildcard search delivers at most. The bytes count a terminator for each word.
constexpr size_t kMaxWildcardWords = 20;
constexpr size_t kMaxWildcardBytes = 197;

struct Outcome {
  UserDictResult result;
  UserDictDetail detail;
};

Outcome Success(UserDictDetail detail = kNone) { return {UserDictResult::kSuccess, detail}; }
Outcome Refusal(UserDictDetail detail) { return {UserDictResult::kFailure, detail}; }

UserDictResult Report(Outcome outcome, UserDictRecord& record) {
  record.Detail = outcome.detail;
  return record.Result = outcome.result;
}

void RefreshStatistics(UserDictRecord& record) {
  const UserDictStore& store = *record.Store;
  record.EntryCount = store.entries();
  record.FreeEntries = store.sizes().MaxEntries - store.entries();
  record.FreeHeap = store.sizes().HeapSize - store.heap_used();
}

Outcome SpUserDictCreate(UserDictRecord& record) {
  const std::optional<StoreSizes> sizes = StoreSizes::For(record.Size);
  if (record.Store || !sizes) return Refusal(kWrongStoreState);
  // The store keeps its own copy of MarkChar for hashing, so the record's must not change while
  // the store exists.
  record.Store.emplace(*sizes, record.MarkChar);
  // A negative step is left as it is and makes SpUserDictResize refuse, which keeps the store at
  // its first size.
  if (record.GrowStep == 0) record.GrowStep = kDefaultGrowStep;
  RefreshStatistics(record);
  return Success();
}

// Grows by the fewest steps at which every word finds a slot.
bool SpUserDictResize(UserDictRecord& record) {
  if (record.GrowStep <= 0) return false;
  // From 2048 bytes with a step of 2048 this tries 4096, then 6144. It comes to an end because
  // StoreSizes::For gives nothing once the heap size exceeds 16 bits.
  for (int64_t size = int64_t{record.Size} + record.GrowStep;; size += record.GrowStep) {
    const std::optional<StoreSizes> sizes = StoreSizes::For(size);
    if (!sizes) return false;
    if (record.Store->SpUserDictRebuildIndex(*sizes)) {
      record.Size = static_cast<int32_t>(size);
      RefreshStatistics(record);
      return true;
    }
  }
}

// The result is a reference to `record.Found`, so one taken earlier shows the new findings after
// another call.
const UserLookup& LookUpWord(UserDictRecord& record) {
  return record.Found = SpUserDictLookup(record, record.Word, record.LanguageCode);
}

Outcome LookUp(UserDictRecord& record) {
  const UserLookup& found = LookUpWord(record);
  if (found.homographs.empty()) return Refusal(kNotFound);
  if (found.ExactIndex) return Success();
  return Success(found.mark_missing ? kMarkMissing : kFoundInexactly);
}

Outcome Add(UserDictRecord& record) {
  const std::string text = SpInsertMarks(record.Word, record.MarkMask, record.MarkChar);
  if (text.empty()) return Refusal(kBadLength);
  const StoredWord word = {text, record.LanguageCode, record.ExcludeFlag};
  // One growth may not make enough room. This has to come before the lookup, because growing gives
  // the words new slots and would make a free slot found earlier meaningless.
  while (!record.Store->HasRoomFor(word)) {
    if (!SpUserDictResize(record)) return Refusal(kCannotGrow);
  }

  const UserLookup& found = LookUpWord(record);
  if (found.ExactIndex) return Refusal(kAlreadyStored);
  // The lookup stops at this number, so a further homograph would be out of its reach.
  if (found.homographs.size() == kMaxUserHomographs) return Refusal(kTooManyHomographs);
  // The second lookup renews `found` in place. If the store cannot grow, the free slot stays empty
  // and the next line refuses.
  if (!found.free_slot && SpUserDictResize(record)) LookUpWord(record);
  if (!found.free_slot) return Refusal(kCannotGrow);

  record.Store->Add(word, *found.free_slot);
  RefreshStatistics(record);
  return Success(kAdded);
}

Outcome Delete(UserDictRecord& record) {
  const UserLookup& found = LookUpWord(record);
  if (!found.ExactIndex) return Refusal(kNoExactHomograph);

  UserDictStore& store = *record.Store;
  const uint16_t slot = found.homographs[*found.ExactIndex].slot;
  const uint16_t offset = store.OffsetIn(slot);
  // With WildPos at 40, deleting an 8-byte entry at 16 makes it 32, so the search resumes at the
  // same word. The size must be read before Remove erases the entry. An entry at WildPos itself
  // needs no correction, as the next one slides into its place.
  if (offset < record.WildPos) record.WildPos -= store.WordAt(offset).size();
  store.Remove(slot);
  RefreshStatistics(record);
  return Success();
}

// Allowed during a listing too, which is dropped because its offsets mean nothing without the
// heap.
Outcome Free(UserDictRecord& record) {
  record.Store.reset();
  record.Listing.reset();
  record.WildPattern.clear();
  record.WildPos = 0;
  record.EntryCount = 0;
  return Success();
}

void SortByWord(std::vector<uint16_t>& offsets, const UserDictRecord& record) {
  std::vector<std::pair<std::string, uint16_t>> keyed;
  keyed.reserve(offsets.size());
  for (const uint16_t offset : offsets) {
    keyed.emplace_back(SortKey(record.Store->WordAt(offset).text, record.MarkChar), offset);
  }
  // Words with equal keys are ordered by offset, which is their order of addition.
  std::ranges::sort(keyed);
  for (size_t i = 0; i < keyed.size(); ++i) offsets[i] = keyed[i].second;
}

Outcome StartListing(UserDictRecord& record) {
  // The limit is checked against EntryCount, which is brought up to date first.
  RefreshStatistics(record);
  if (record.ListLimit < 0 || std::cmp_greater(record.ListLimit, record.EntryCount) ||
      (record.ListDirection != kListForward && record.ListDirection != kListBackward) ||
      (record.ListOrder != kListSorted && record.ListOrder != kListInStorageOrder)) {
    return Refusal(kBadListing);
  }
  std::vector<uint16_t> offsets = record.Store->Offsets();
  if (record.ListOrder == kListSorted) SortByWord(offsets, record);
  // NextWord takes from the back, so a forward listing is turned round. For a, b, c and a limit of
  // 2 this gives c, b, a, of which b, a are kept and a is delivered first. A backward listing
  // keeps b, c and delivers c first.
  if (record.ListDirection == kListForward) std::ranges::reverse(offsets);
  record.Listing.emplace(offsets.end() - record.ListLimit, offsets.end());
  return Success();
}

Outcome EndListing(UserDictRecord& record) {
  if (!record.Listing) return Refusal(kNoListingToEnd);
  record.Listing.reset();
  // The listing has left the index intact, so it does no harm if this fails.
  record.Store->SpUserDictRebuildIndex(record.Store->sizes());
  return Success();
}

Outcome NextWord(UserDictRecord& record) {
  if (!record.Listing) return Refusal(kNoListing);
  // The listing stays open after its last word, and other operations are refused until it is ended
  // or the dictionary is freed.
  if (record.Listing->empty()) return Refusal(kEndOfListing);

  const StoredWord stored = record.Store->WordAt(record.Listing->back());
  MarkedWord word = SpStripMarks(stored.text, record.MarkChar);
  record.Listing->pop_back();
  record.ListedWord = std::move(word.letters);
  // Add and the lookup read MarkMask as input, so a caller has to set it again after this.
  record.MarkMask = word.marks;
  record.ListedCode = stored.language_code;
  record.ListedExcluded = stored.excluded;
  return Success();
}

bool FitsPattern(std::string_view letters, std::string_view pattern, LengthBounds bounds) {
  return letters.size() >= bounds.min && letters.size() <= bounds.max &&
         SpWildcardMatch(SpLowerCopy(letters), pattern);
}

Outcome SearchByPattern(UserDictRecord& record) {
  // A word starts a new search from the beginning of the heap. An empty one goes on with the
  // stored pattern from WildPos.
  if (!record.Word.empty()) {
    record.WildPattern = record.Word = SpLowerCopy(SpWildcardNormalise(record.Word));
    record.WildPos = 0;
  }
  const UserDictStore& store = *record.Store;
  const LengthBounds bounds = SpWildcardBounds(record.WildPattern, kMaxWordLength);
  std::vector<std::string>& words = record.WildcardWords;
  words.clear();
  for (size_t bytes = 0; record.WildPos < store.heap_used();) {
    const StoredWord stored = store.WordAt(record.WildPos);
    std::string letters = Without(stored.text, record.MarkChar);
    if (stored.IsInLanguage(record.LanguageCode) && !stored.excluded &&
        FitsPattern(letters, record.WildPattern, bounds)) {
      bytes += letters.size() + 1;
      // Leaving before WildPos moves keeps this word for the next call. Words of 9 letters count
      // 10 bytes each, so 19 are delivered, and the twentieth would make 200.
      if (bytes > kMaxWildcardBytes || words.size() == kMaxWildcardWords) break;
      words.push_back(std::move(letters));
    }
    record.WildPos += stored.size();
  }
  return words.empty() ? Refusal(kNotFound) : Success(kFoundInexactly);
}

Outcome RunOperation(UserDictRecord& record) {
  if (record.Op < UD_OP_CREATE || record.Op > UD_OP_WILDCARD) return Refusal(kBadOperation);
  if (record.Op == UD_OP_CREATE) return SpUserDictCreate(record);
  if (!record.Store) return Refusal(kWrongStoreState);

  if (record.Op == UD_OP_FREE) return Free(record);
  if (record.Op == UD_OP_REBUILD) return EndListing(record);
  if (record.Op == UD_OP_NEXT_WORD) return NextWord(record);
  // The operations above may run during a listing. Those below could shift or re-index the words,
  // or start a second listing, and must wait.
  if (record.Listing) return Refusal(kListingInProgress);

  if (record.Op == UD_OP_START_LISTING) return StartListing(record);
  // This comes before the test for an empty word, which here means that the search goes on.
  if (record.Op == UD_OP_WILDCARD) return SearchByPattern(record);
  if (record.Word.empty()) return Refusal(kBadLength);

  if (record.Op == UD_OP_LOOKUP) return LookUp(record);
  // Whatever gets this far and is no addition is a deletion, so a new operation code needs its own
  // branch above.
  return record.Op == UD_OP_ADD ? Add(record) : Delete(record);
}

}  // namespace

UserDictResult SpUserDictOp(std::string_view word, int language_code, UserDictRecord& record) {
  if (word.size() > kMaxWordLength) return Report(Refusal(kBadLength), record);
  // The store keeps the code in five bits of an entry's tag, which hold 0 to 31.
  if (language_code < 0 || language_code >= kLanguageCodes) {
    return Report(Refusal(kBadLanguage), record);
  }
  // A '\0' ends a text in the heap, so none may get into a stored word.
  record.Word = word.substr(0, word.find('\0'));
  record.LanguageCode = static_cast<uint8_t>(language_code);
  if (record.MarkChar == '\0') record.MarkChar = kDefaultMark;
  return Report(RunOperation(record), record);
}

UserDictResult SpUserDictCall(platform::GlobalHandle word, int length, int language_code,
                              UserDictRecord& record) {
  // The length is checked against the size of the memory block before a view of that length is
  // made.
  if (length < 0 || std::cmp_greater(length, platform::GlobalSize(word))) {
    return Report(Refusal(kBadLength), record);
  }
  const auto* text = static_cast<const char*>(platform::LockGlobal(word));
  return SpUserDictOp(std::string_view(text, length), language_code, record);
}

UserLookup SpUserDictLookup(const UserDictRecord& record, std::string_view word,
                            uint8_t language_code) {
  const UserDictStore& store = *record.Store;
  const UserDictStore::Probe probe = store.Search(word);
  UserLookup found = {.free_slot = probe.free_slot};
  for (const uint16_t slot : probe.candidates) {
    const StoredWord stored = store.WordAt(store.OffsetIn(slot));
    // Candidates agree only in the hash byte, so different words can turn up here and the texts
    // have to be compared.
    if (!stored.IsInLanguage(language_code) ||
        SpCompareMarked(word, stored.text, record.MarkChar) != 0) {
      continue;
    }
    const MarkedWord marked = SpStripMarks(stored.text, record.MarkChar);
    const Capitals capitals = SpCaseClass(marked.letters);
    if (capitals == SpCaseClass(Without(word, record.MarkChar))) {
      if (marked.marks.Covers(record.MarkMask)) {
        // Set before the homograph is appended, so the present size is its index. If several match
        // exactly, the last one counts.
        found.ExactIndex = found.homographs.size();
      } else {
        found.mark_missing = true;
      }
    }
    found.homographs.push_back(
        {capitals, marked.marks, stored.excluded, stored.language_code, slot});
    if (found.homographs.size() == kMaxUserHomographs) break;
  }
  return found;
}

}  // namespace qx::spell
