#include "spell/verify/main_lookup.h"

#include <optional>

#include "spell/characters.h"
#include "spell/dictionary/entry_cursor.h"
#include "spell/entry_flags.h"

namespace qx::spell {
namespace {

class HomographRecorder {
 public:
  explicit HomographRecorder(Session& session) : session_(session) {}

  // Gives true when there is no need to look further.
  bool Record(const DictEntry& entry) {
    Homographs& homographs = session_.match.homographs;
    if (homographs.size() == kMaxHomographs) return false;

    const EntryValues values = DecodeEntryFlags(entry, session_);
    NoteMatchedEntry(values, session_);
    if (values.split_mask) session_.splitMaskA = *values.split_mask;
    homographs.Add({entry.capitals(), values.flags});

    const bool two_words = values.flags.Has(EntryFlag::kTwoWords);
    if (entry.capitals() == session_.match.capitals && !two_words) return true;
    if (two_words && entry.case_class == CaseClass::kLower) {
      written_apart_ = WrittenApart{values.flags, session_.splitMaskA};
      return false;
    }
    return ReturnToWrittenApart();
  }

 private:
  struct WrittenApart {
    Flags<EntryFlag> flags;
    PositionMask split_mask;
  };

  // German has verbs that must be written as two words, with nouns of the same letters that need
  // not. Unless the word is exactly the noun, the verb's entry stands.
  bool ReturnToWrittenApart() {
    if (!written_apart_ || session_.match.traits.Has(Trait::kDoubleS)) return false;
    session_.engine.entryFlags = written_apart_->flags;
    session_.splitMaskA = written_apart_->split_mask;
    return true;
  }

  Session& session_;
  std::optional<WrittenApart> written_apart_;
};

// Until the word has been met, an entry of another length is judged by its first letter alone.
bool IsPast(std::string_view entry, std::string_view word, bool word_met) {
  if (word_met || entry.size() == word.size()) return word < entry;
  return Byte(word[0]) < Byte(CharAt(entry, 0));
}

}  // namespace

SpEngineCode SpMainLookup(std::string_view word, Session& session) {
  Dictionary& dictionary = session.dictionary();
  if (word.empty() || word.size() > dictionary.max_word_length()) return SP_ENG_NOT_FOUND;

  Homographs& homographs = session.match.homographs;
  homographs.Clear();
  session.engine.entryFlags = {};

  HomographRecorder recorder(session);
  // The table gives just the entries with the word's letters, which the blocks give among others.
  if (const WordTable* words = dictionary.words()) {
    WordEntries entries = words->Find(word);
    while (const DictEntry* entry = entries.Next()) {
      if (InDialect(*entry, session) && recorder.Record(*entry)) return SP_ENG_FOUND;
    }
    return homographs.empty() ? SP_ENG_NOT_FOUND : SP_ENG_FOUND;
  }

  EntryCursor cursor(dictionary, dictionary.SpFindBlocks(word), word);
  while (const DictEntry* entry = cursor.Next()) {
    if (!InDialect(*entry, session)) continue;
    if (entry->text() == word) {
      if (recorder.Record(*entry)) return SP_ENG_FOUND;
    } else if (IsPast(entry->text(), word, !homographs.empty())) {
      cursor.SkipRestOfBlock();
    }
  }
  return homographs.empty() || cursor.read_failed() ? SP_ENG_NOT_FOUND : SP_ENG_FOUND;
}

}  // namespace qx::spell
