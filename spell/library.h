// What stands behind the exports: the state that all sessions of a process share, and the way from
// the engine's codes to the host's. Texts are in the caller's character set, and
// quarrix/spelling.h states what each call gives.

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "quarrix/spelling.h"
#include "spell/answers.h"
#include "spell/external_program.h"
#include "spell/session.h"
#include "spell/session_table.h"
#include "spell/skip_list.h"

namespace qx::spell {

struct SessionSettings {
  std::string_view directory;
  int language = 0;
  uint16_t options = 0;
  bool second_user_dict = false;
  std::string_view user_dict_name;
};

class Library {
 public:
  bool Open(SpSessionHandle handle, const SessionSettings& settings);
  bool Close(SpSessionHandle handle, int language);

  Verdict Verify(SpSessionHandle handle, std::string_view word);
  Delivery Correct(SpSessionHandle handle, std::string_view word, int mode);
  void ClearPreviousWord(SpSessionHandle handle);

  bool AddUserWord(SpSessionHandle handle, std::string_view word, int user_dict);
  bool StartListing(SpSessionHandle handle);
  std::optional<std::string> NextListedWord(SpSessionHandle handle);

  bool SkipAll(std::string_view word);
  bool ReplaceAll(std::string_view word, std::string_view replacement);

 private:
  bool HasOption(uint16_t option) const { return (options_ & option) != 0; }

  // Null unless the session has that dictionary and the options allow its use.
  UserDictRecord* UserDict(const BorrowedSession& session, int number) const;

  int16_t JudgeFound(const Session& session) const;
  void JudgeRefused(std::string_view word, const Session& session, Verdict& verdict) const;

  SessionTable sessions_;
  uint16_t options_ = 0;
  SkipList skip_list_;

  ExternalProgram external_;
  bool last_opened_external_ = false;  // The road of the calls that name no session.
  bool no_verify_yet_ = false;         // Since the external program was opened.

  // Present when the last verification knew the correction; emptied by its delivery.
  std::optional<std::vector<std::string>> quick_corrections_;
};

// The language indexes from 1 on that have a dictionary in `directory`, and then those that only
// the external program has.
std::vector<uint8_t> AvailableLanguages(std::string_view directory);

}  // namespace qx::spell
