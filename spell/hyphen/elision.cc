/*
 * Tells whether a text is one of a fixed list of affixes by looking up its 16-bit key in a table
 * built at compile time. Building and searching both use SlotOf, so they follow the same probe
 * sequence. The table keeps keys and no text, so a different text with an equal key can match.
 */
#include "spell/hyphen/elision.h"

#include <array>
#include <cstdint>
#include <optional>

#include "spell/hyphen/format.h"

namespace qx::spell::hyphen {
namespace {

constexpr std::string_view kAffixes[] = {
    "c'",     "d'",      "j'",      "l'",      "m'",  "n'",   "s'",    "t'",    "v'",    "qu'",
    "jusqu'", "lorsqu'", "puisqu'", "quoiqu'", "un'", "all'", "dall'", "dell'", "nell'", "sull'",
    "quell'", "quest'",  "gl'",     "-je",     "-tu", "-il",  "-elle", "-on",   "-nous", "-vous",
    "-ils",   "-elles",  "-moi",    "-toi",    "-le", "-la",  "-les",  "-lui",  "-leur", "-y",
    "-en",    "-ci",     "-l\xE0",  "-me",     "-te", "-se",  "-nos",  "-vos",  "-lhe",  "-lhes",
    "-o",     "-a",      "-os",     "-as",     "-lo", "-los", "-las",  "-no",   "-na",   "-nas"};

constexpr size_t kMaxProbes = 25;
using KeyTable = std::array<uint16_t, 256>;

constexpr uint16_t KeyOf(std::string_view text) { return TextKey(SpWordHash(text), text.size()); }

// The slot that holds the key of `text`, or else the empty one where it belongs.
constexpr std::optional<size_t> SlotOf(std::string_view text, const KeyTable& table) {
  for (Probe probe = FirstProbe(SpWordHash(text), table.size()); probe.count() < kMaxProbes;
       probe.Next()) {
    // Key 0 marks an empty slot, so the search can end there.
    if (table[probe.slot()] == 0 || table[probe.slot()] == KeyOf(text)) return probe.slot();
  }
  return std::nullopt;
}

constexpr KeyTable MakeKeys() {
  KeyTable table{};
  // An affix that finds no slot within kMaxProbes makes value() throw, which stops the
  // compilation.
  for (const std::string_view affix : kAffixes) table[SlotOf(affix, table).value()] = KeyOf(affix);
  return table;
}

constexpr KeyTable kKeys = MakeKeys();

}  // namespace

bool SpHyElision(std::string_view text) {
  const std::optional<size_t> slot = SlotOf(text, kKeys);
  // Either outcome means unknown: the probes ran out, or they reached an empty slot.
  return slot && kKeys[*slot] != 0;
}

}  // namespace qx::spell::hyphen
