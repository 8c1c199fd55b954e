// Ordering texts for a locale, in one pass over their collation keys.

#include <utility>

#include "langsvc/character_reader.h"
#include "langsvc/collation_key.h"
#include "langsvc/ordering.h"
#include "langsvc/table.h"

namespace qx::langsvc {
namespace {

// Masks that keep part of a key. This one drops the case weights, and the next drops the secondary
// weight.
constexpr CollationKey kPrimaryAndSecondary = MakeKey(0xFF, 0xFF);
constexpr CollationKey kPrimaryAndCase =
    MakeKey(0xFF) | kLowerCaseWeight | kUpperCaseWeight | kHeavyUpperCaseWeight;
// Lifts the digits above the letters.
constexpr CollationKey kDigitsLastLift = MakeKey(0x30);

// The collation keys of one text. Its cursor stays on an expanding character until the second key
// is taken.
class ClsCollationKeys {
 public:
  // The text is held by reference: taking keys moves the caller's cursor, and Collate watches that
  // cursor for the end.
  ClsCollationKeys(Cursor& text, uint16_t flags)
      : text_(text),
        flags_(flags),
        has_contractions_(TableOf(text.record(), TABLE_COLLATE_2TO1) != nullptr),
        upper_case_weight_(UpperCaseWeight(text.record())) {}

  // Stays true once a lookup has failed, so it can be asked after several keys.
  bool failed() const { return failed_; }

  // Not for use at the end of the text.
  CollationKey Next() {
    // While a second key is pending, the cursor is still on the same character, so this choice
    // leads back to the table, where the key is handed out.
    CollationKey key = NeedsTable() ? NextFromTable() : NextAscii();
    if (flags_ & COLLATE_IGNORE_CASE) key &= kPrimaryAndSecondary;
    // A digit's primary weight is its ASCII code. The lift turns that of 5 from 0x35 into 0x65.
    if ((flags_ & COLLATE_DIGITS_LAST) && IsAsciiDigit(static_cast<char>(key >> kPrimaryShift))) {
      key += kDigitsLastLift;
    }
    return key;
  }

 private:
  static CollationKey UpperCaseWeight(const InfoRecord& record) {
    // Reads the header of the collation table, so Collate makes sure that the table exists before
    // it creates the keys.
    const TableHeader table(TableOf(record, TABLE_COLLATE));
    return table.first_class_byte() == kHeavyUpperCase ? kHeavyUpperCaseWeight : kUpperCaseWeight;
  }

  // Only the table knows which letters start a contraction.
  bool NeedsTable() const {
    // Other ASCII characters get their key by calculation, which spares them the lookup.
    if (text_.AtAscii()) return has_contractions_ && IsAsciiLetter(text_.First());
    return !text_.AtZero();
  }

  CollationKey NextAscii() {
    const char byte = text_.First();
    text_.Advance(1, 1);
    // A zero inside a counted text has the key 0 and no weights.
    return byte == 0 ? 0 : AsciiKey(byte, upper_case_weight_);
  }

  CollationKey NextFromTable() {
    const Character character = ReadCharacter(text_);
    // Takes the pending key and clears it in one step. Only now is the expanding character left
    // behind.
    CollationKey key = std::exchange(second_key_, 0);
    if (key != 0) {
      text_.Advance(character);
    } else {
      key = FirstKey(character);
    }
    // These two bits steer the lookup and say nothing about order, so they must not reach the
    // comparison.
    return key & ~(kStartsContraction | kExpands);
  }

  CollationKey FirstKey(const Character& character) {
    const CollationKey key = LookUp(character, TABLE_COLLATE);
    if (key & kStartsContraction) {
      const Character pair = ReadPair(text_);
      // Where ch sorts as one letter, c starts a contraction: ch is taken whole under the pair's
      // key. For ca there is no such key, and c alone is taken with its own key below.
      if (const CollationKey pair_key = pair.code ? LookUp(pair, TABLE_COLLATE_2TO1) : 0) {
        text_.Advance(pair);
        return pair_key;
      }
    } else if (key & kExpands) {
      second_key_ = LookUp(character, TABLE_COLLATE_1TO2);
      // Returns without advancing, which keeps the text from being at its end while the second key
      // is due. If there is no second key, the character is treated as an ordinary one.
      if (second_key_ != 0) return key & kPrimaryAndCase;
    }
    text_.Advance(character);
    return key;
  }

  // 0 when there is no such table or it has no key for the character.
  CollationKey LookUp(const Character& character, TableClass table_class) {
    const T3Table* table = TableOf(text_.record(), table_class);
    // A missing table is not a failure here, since the tables of contractions and expansions are
    // optional.
    if (!table) return 0;
    const Lookup lookup = ClsLookupChar(character, table, text_.record(), sizeof(CollationKey));
    failed_ |= lookup.failed();
    return lookup.Number();
  }

  Cursor& text_;
  uint16_t flags_;
  bool has_contractions_;
  CollationKey upper_case_weight_;
  CollationKey second_key_ = 0;
  bool failed_ = false;
};

// Neighbours in a sort mostly begin alike. Without contractions, equal ASCII has equal keys.
void SkipCommonAscii(Cursor& a, Cursor& b) {
  // With contractions, a shared letter may belong to a pair: skipping the c of ch and cz would
  // leave h and z to be compared alone.
  if (TableOf(a.record(), TABLE_COLLATE_2TO1)) return;
  while (!a.CountUsedUp() && !b.CountUsedUp() && a.First() == b.First() && a.AtAscii()) {
    a.Advance(1, 1);
    b.Advance(1, 1);
  }
}

TxsStatus Collate(Cursor& text1, Cursor& text2, uint16_t flags, int16_t* order) {
  // The order is left unset on this path and on a failed lookup, so callers must look at the
  // status first.
  if (!TableOf(text1.record(), TABLE_COLLATE)) return TXS_ERR_TABLE_MISSING;
  SkipCommonAscii(text1, text2);
  ClsCollationKeys keys1(text1, flags);
  ClsCollationKeys keys2(text2, flags);
  // One key from each side per round. A character that expands to two keys is thus compared with
  // two characters of the other text. If one text ends first with all keys equal, the ends decide.
  while (!text1.AtEnd() && !text2.AtEnd()) {
    const CollationKey key1 = keys1.Next();
    const CollationKey key2 = keys2.Next();
    if (keys1.failed() || keys2.failed()) return TXS_ERR_TABLE_MISSING;
    if (key1 != key2) {
      *order = Order(key1, key2);
      return TXS_OK;
    }
  }
  *order = OrderOfEnds(text1, text2);
  return TXS_OK;
}

// When one text begins with the other, this is the difference of their lengths.
int16_t CompareBytes(std::string_view a, std::string_view b) {
  const size_t common = std::min(a.size(), b.size());
  // The first differing byte decides, and its result is reduced to a plain order, so that it
  // cannot be mistaken for a length.
  if (const int order = a.substr(0, common).compare(b.substr(0, common))) return Order(order, 0);
  const auto difference = static_cast<ptrdiff_t>(a.size()) - static_cast<ptrdiff_t>(b.size());
  // abcde against ab gives 3. A difference of 40000 does not fit the result and becomes 32767.
  return static_cast<int16_t>(std::clamp<ptrdiff_t>(difference, INT16_MIN, INT16_MAX));
}

// At least one of the two case flags is required, so COLLATE_DIGITS_LAST alone is refused. If both
// are given, ignoring case wins, because Next looks only at that flag.
bool AreCollationFlags(uint16_t flags) { return flags & (COLLATE_IGNORE_CASE | COLLATE_WITH_CASE); }

}  // namespace

extern "C" {

TxsStatus TXS_STRCMP_COLLATED(const char* text1, TxsCount count1, const char* text2,
                              TxsCount count2, int16_t* order, uint16_t flags, InfoHandle handle) {
  auto a = Cursor::Characters(text1, count1, handle);
  auto b = Cursor::Characters(text2, count2, handle);
  if (!a || !b || !order || !AreCollationFlags(flags)) return TXS_ERR_BAD_ARGUMENT;
  return Collate(*a, *b, flags, order);
}

TxsStatus TXS_B_STRCMP_COLLATED(const char* text1, TxsCount byte_count1, const char* text2,
                                TxsCount byte_count2, int16_t* order, uint16_t flags,
                                InfoHandle handle) {
  auto a = Cursor::Bytes(text1, byte_count1, handle);
  auto b = Cursor::Bytes(text2, byte_count2, handle);
  if (!a || !b || !order || !AreCollationFlags(flags)) return TXS_ERR_BAD_ARGUMENT;
  // Without a collation table this variant falls back to comparing raw bytes, and the flags have
  // no effect. TXS_STRCMP_COLLATED returns TXS_ERR_TABLE_MISSING in that case.
  if (TableOf(a->record(), TABLE_COLLATE)) return Collate(*a, *b, flags, order);
  *order = CompareBytes(a->Rest(), b->Rest());
  return TXS_OK;
}

}  // extern "C"
}  // namespace qx::langsvc
