// What a caller and the hyphenation engine hand each other.

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "spell/flags.h"
#include "spell/languages.h"
#include "spell/position_mask.h"

namespace qx::spell::hyphen {

enum class Operation : uint16_t { kOpen = 0, kHyphenate = 1, kClose = 2 };
enum class Outcome : uint16_t { kDone = 0, kFailed = 8 };
enum class RequestStatus : uint8_t { kWordTooLong = 0x01, kNotOpen = 0x02 };
enum class WordStatus : uint8_t { kOwnHyphensOnly = 0x01, kHasSlash = 0x02, kStopped = 0x04 };

enum class Error : uint8_t {
  kCloseFailed = 0x01,
  kNoFile = 0x02,
  kNoMemory = 0x04,
  kReadFailed = 0x08,
  kBadHeader = 0x10,
  kSeekFailed = 0x20,
};

struct State;

struct HyphenRequest {
  Operation operation = Operation::kOpen;
  Outcome result = Outcome::kDone;

  PositionMask breaks;   // The word may be broken after these positions.
  PositionMask respelt;  // Those breaks at which its spelling changes.
  PositionMask hyphens;
  PositionMask capitals;

  std::string path;
  std::string word;
  Language language{};
  bool by_exception = false;

  Flags<RequestStatus> status;
  Flags<WordStatus> word_status;
  Flags<Error> errors;

  std::shared_ptr<State> state;  // Null while closed.
};

}  // namespace qx::spell::hyphen
