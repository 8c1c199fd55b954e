// A user dictionary and its operations. It lives in memory only.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/global_memory.h"
#include "spell/capitals.h"
#include "spell/position_mask.h"
#include "spell/user/store.h"

namespace qx::spell {

enum UserDictOperation : int16_t {
  UD_OP_CREATE = 0,
  UD_OP_LOOKUP = 1,
  UD_OP_ADD = 2,
  UD_OP_DELETE = 3,
  UD_OP_FREE = 4,
  UD_OP_START_LISTING = 5,
  UD_OP_REBUILD = 6,  // Ends a listing.
  UD_OP_NEXT_WORD = 7,
  UD_OP_WILDCARD = 8,  // An empty word goes on with the previous pattern.
};

enum class UserDictResult : int16_t { kSuccess = 0, kFailure = 8 };

enum class UserDictDetail : int16_t {
  kNone = 0,
  kAdded = 1,
  kNotFound = 2,
  kFoundInexactly = 3,  // Also: a wildcard search has delivered words.
  kTooManyHomographs = 4,
  kAlreadyStored = 5,
  kWrongStoreState = 6,
  kNoExactHomograph = 7,
  kBadLength = 8,
  kListingInProgress = 9,
  kBadListing = 10,
  kNoListingToEnd = 11,
  kCannotGrow = 12,
  kNoListing = 13,
  kEndOfListing = 14,
  kBadLanguage = 15,
  kBadOperation = 16,
  kMarkMissing = 17,  // A homograph agrees in case but lacks a mark of `MarkMask`.
};

inline constexpr char kListInStorageOrder = 'u';
inline constexpr char kListSorted = 's';
inline constexpr char kListForward = 'f';
inline constexpr char kListBackward = 'b';

struct UserHomograph {
  Capitals capitals;
  PositionMask marks;
  bool excluded = false;
  uint8_t language_code = 0;
  uint16_t slot = 0;
};

struct UserLookup {
  std::vector<UserHomograph> homographs;  // At most ten.
  std::optional<size_t> ExactIndex;       // The one with the word's capitals and marks.
  bool mark_missing = false;
  std::optional<uint16_t> free_slot;
};

struct UserDictRecord {
  int16_t Op = UD_OP_CREATE;
  UserDictResult Result = UserDictResult::kSuccess;
  UserDictDetail Detail = UserDictDetail::kNone;

  int32_t Size = 0;  // In bytes.
  int32_t GrowStep = 0;
  std::string Name;
  bool ExcludeFlag = false;  // Words that are added count as wrong.
  char MarkChar = '\0';

  size_t EntryCount = 0;
  size_t FreeEntries = 0;
  size_t FreeHeap = 0;

  std::string Word;
  uint8_t LanguageCode = 0;
  PositionMask MarkMask;
  UserLookup Found;  // By the last lookup, addition or deletion.

  char ListOrder = kListInStorageOrder;
  int ListLimit = 0;
  char ListDirection = kListForward;
  std::string ListedWord;
  uint8_t ListedCode = 0;
  bool ListedExcluded = false;

  std::vector<std::string> WildcardWords;

  // The rest belongs to the operations.
  std::optional<UserDictStore> Store;
  std::optional<std::vector<uint16_t>> Listing;  // The heap offsets still to come, last first.
  std::string WildPattern;
  size_t WildPos = 0;  // The heap offset where the search goes on.
};

// Runs the operation `record.Op`, and leaves the result and its detail in the record too.
UserDictResult SpUserDictOp(std::string_view word, int language_code, UserDictRecord& record);

// The same with the first `length` bytes of a block of global memory; 0 stands for no word.
UserDictResult SpUserDictCall(platform::GlobalHandle word, int length, int language_code,
                              UserDictRecord& record);

// The record must have a store.
UserLookup SpUserDictLookup(const UserDictRecord& record, std::string_view word,
                            uint8_t language_code);

}  // namespace qx::spell
