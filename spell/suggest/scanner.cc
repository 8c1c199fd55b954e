/*
 * Walks the dictionary's word blocks under the keys of one strategy and offers the session the
 * entries that resemble the misspelt word. An entry has to pass the length, key, ending and
 * dialect tests, then the letter matcher, before Offer tries to add it to the suggestion list and
 * records what was matched. One pass can serve several neighbouring keys. For this the keys must
 * come in ascending order, since the position among them only moves forward.
 */
#include "spell/suggest/scanner.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "spell/characters.h"
#include "spell/dictionary/entry_cursor.h"
#include "spell/entry_flags.h"
#include "spell/suggest/offer.h"

namespace qx::spell {
namespace {

bool EndAlike(std::string_view entry, std::string_view word, size_t letter_from_end) {
  return CharAt(entry, entry.size() - letter_from_end) ==
         CharAt(word, word.size() - letter_from_end);
}

// The fewer leading letters a strategy fixes, the more of the ending it insists on.
bool EndingFits(std::string_view entry, std::string_view word, const StrategyRecord& strategy) {
  // Variant 0 of kPrefix wants the same last letter; higher variants accept any ending.
  if (strategy.method == Method::kPrefix) return strategy.variant > 0 || EndAlike(entry, word, 1);
  if (strategy.method != Method::kPrefixOfShortWord) return true;
  // Variant 0 wants the last two letters alike, variant 1 only the last, and from 2 on the ending
  // does not count.
  return (strategy.variant > 1 || EndAlike(entry, word, 1)) &&
         (strategy.variant > 0 || EndAlike(entry, word, 2));
}

// The first letter is not compared.
bool LiesUnder(Key key, const DictEntry& entry) {
  for (size_t i = 1; i < key.length(); ++i) {
    if (entry.key[i] != key[i]) return false;
  }
  return true;
}

class Scanner {
 public:
  Scanner(const KeyList& keys, const Misspelling& misspelling, const StrategyRecord& strategy,
          Session& session)
      : keys_(keys), misspelling_(misspelling), strategy_(strategy), session_(session) {}

  // One scan goes on through all the keys that lie in its blocks, and moves `current_` with it.
  bool Run() {
    // A scan can leave `current_` ahead of `index`. If it began at key 2 and stopped at key 5,
    // keys 3 and 4 are done with and key 5 gets a scan of its own.
    for (size_t index = 0; index < keys_.size(); index = std::max(index + 1, current_)) {
      current_ = index;
      if (!ScanBlocksOfCurrentKey()) return false;
      if (session_.suggestions.full()) break;
    }
    return true;
  }

 private:
  bool ScanBlocksOfCurrentKey() {
    Dictionary& dictionary = session_.dictionary();
    const std::string_view key = keys_[current_].padded();
    EntryCursor cursor(dictionary, {dictionary.SpFindBlocks(key, '\0').first,
                                    dictionary.SpFindBlocks(key, '\xFF').last});
    cursor.LeaveOutBelow(keys_[current_]);
    while (const DictEntry* entry = cursor.Next()) {
      // Entries shorter than Key::kLetters are let through even when they sort below the key, and
      // LiesUnder decides about them.
      if (entry->key < keys_[current_] && entry->length >= Key::kLetters) continue;
      if (keys_[current_] < entry->key) {
        // After this break Run starts a fresh scan at the key where AdvanceTo stopped.
        if (!AdvanceTo(entry->key, cursor.next_block())) break;
        cursor.LeaveOutBelow(keys_[current_]);
      }
      if (!Matches(*entry)) continue;

      const SpEngineCode offered = Offer(*entry);
      if (offered == SP_ENG_ERROR) return false;
      // This ends only the present scan. Run still tries later keys unless the list is full.
      if (offered == SP_ENG_FOUND && !session_.suggestions.HasRoomFor(entry->length)) break;
    }
    return true;
  }

  // False when no key is left that this scan would reach.
  bool AdvanceTo(Key entry_key, size_t next_block) {
    while (current_ < keys_.size() && keys_[current_] < entry_key) ++current_;
    if (current_ == keys_.size()) return false;
    // A key above that of the next block is sought afresh instead of being reached by reading on.
    const std::optional<Key> next_block_key = session_.dictionary().BlockKey(next_block);
    return !next_block_key || keys_[current_] <= *next_block_key;
  }

  bool Matches(const DictEntry& entry) const {
    const std::string_view text = entry.text();
    const std::string_view word = misspelling_.word;
    // The cheapest test, which turns most entries away, comes first.
    if (std::abs(std::ssize(text) - std::ssize(word)) > strategy_.length_difference ||
        !LiesUnder(keys_[current_], entry) || !EndingFits(text, word, strategy_) ||
        !InDialect(entry, session_)) {
      return false;
    }
    if (entry.case_class == CaseClass::kAllCapitals && !session_.match.capitals.any()) return false;
    return strategy_.method == Method::kShortWords ? SpMatchShort(text, misspelling_)
                                                   : SpMatchWord(text, misspelling_, strategy_);
  }

  SpEngineCode Offer(const DictEntry& entry) {
    if (!MayBeSuggested(entry, session_)) return SP_ENG_NOT_FOUND;
    const EntryValues values = DecodeEntryFlags(entry, session_);
    // This comes before the flag test, so an entry that is then turned away for its flags has been
    // noted all the same.
    NoteMatchedEntry(values, session_);
    if (values.flags.HasAny(EntryFlag::kFlagged, EntryFlag::kFlaggedLowerCase)) {
      return SP_ENG_NOT_FOUND;
    }

    const SpEngineCode offered = SpOfferSuggestion(entry.text(), entry.capitals(), session_);
    if (offered == SP_ENG_FOUND) {
      MatchRecord& match = session_.match;
      // The homographs are those of the latest suggestion alone, whereas `variant_classes` grows
      // by one with each suggestion added for Spanish.
      match.homographs.SetOnly({entry.capitals(), values.flags});
      if (session_.Speaks(Language::kSpanish)) match.variant_classes.push_back(values.classes);
    }
    return offered;
  }

  const KeyList& keys_;
  const Misspelling& misspelling_;
  const StrategyRecord& strategy_;
  Session& session_;
  // Index into `keys_`. It equals the number of keys once an entry has passed the last one.
  size_t current_ = 0;
};

}  // namespace

bool ScanKeys(const KeyList& keys, const Misspelling& misspelling, const StrategyRecord& strategy,
              Session& session) {
  return Scanner(keys, misspelling, strategy, session).Run();
}

}  // namespace qx::spell
