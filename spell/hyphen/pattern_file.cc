/*
 * Reads a pattern file and scores the gaps between a word's letters with it. Open checks the
 * header, then loads the value table, the sequences, the pairs and the exceptions in the order in
 * which they lie on disk; the blocks behind them stay there. SpHyPositions tries each start in the
 * framed word and lets three lookups raise one shared array of levels, whose odd elements become
 * breaks. Exceptions are found apart from this, by a key of the whole word, and the caller has to
 * apply them.
 */
#include "spell/hyphen/pattern_file.h"

#include <algorithm>
#include <bit>
#include <string>
#include <utility>

namespace qx::spell::hyphen {
namespace {

bool SpHyCheckHeader(ByteView header, Language language) {
  const auto is_present = [header](FileHeader::Fixed fixed) {
    return ReadBe<uint16_t>(header, fixed.offset) == fixed.value;
  };
  return AsText(header).starts_with(FileHeader::kMark) &&
         std::ranges::all_of(FileHeader::kSignature, is_present) &&
         Language{ReadBe<uint8_t>(header, FileHeader::kLanguage + 1)} == language;
}

// A mask of count - 1 wraps a slot number only when the count is a power of two: 8 slots go with
// mask 7. A count of 0 has no single bit, so an empty table is refused.
bool IsTable(size_t count, size_t mask, size_t probes) {
  return std::has_single_bit(count) && mask == count - 1 && probes <= UINT8_MAX;
}

// The mask lets callers pass a whole packed entry. A lower level never replaces a higher one, so
// the lookups can run in any order.
void RaiseTo(int level, uint8_t& current) { current = std::max<int>(current, level & kMaxLevel); }

}  // namespace

PatternFile::PatternFile(platform::File file) : file_(std::move(file)) {}

std::optional<PatternFile> PatternFile::Open(std::string_view path, Language language,
                                             Flags<Error>& errors) {
  auto file = platform::File::Open(path, platform::Access::kRead, platform::Share::kDenyNone);
  errors.SetIf(!file.ok(), Error::kNoFile);
  if (!file.ok()) return std::nullopt;
  PatternFile patterns(*std::move(file));
  if (!patterns.Load(language, errors)) return std::nullopt;
  return patterns;
}

bool PatternFile::Load(Language language, Flags<Error>& errors) {
  const auto fits = [&errors](bool condition) {
    errors.SetIf(!condition, Error::kBadHeader);
    return condition;
  };
  const std::optional<Bytes> header = Read(0, kBlockSize, errors);
  if (!header || !fits(SpHyCheckHeader(*header, language))) return false;
  only_at_hyphens_ = AsText(*header)[FileHeader::kMode + 1] == FileHeader::kOnlyAtHyphens;

  // The tables start after the header block and the skipped ones: with 2 skipped blocks, at 3 *
  // kBlockSize.
  uint64_t offset = kBlockSize * (1 + ReadBe<uint16_t>(*header, FileHeader::kSkippedBlocks));
  const auto read_next = [&](size_t size, Bytes& bytes) {
    // Read gets the old offset, while offset moves on to the end of this piece, where the next
    // call starts.
    std::optional<Bytes> read = Read(std::exchange(offset, offset + size), size, errors);
    if (read) bytes = std::move(*read);
    return read.has_value();
  };
  Bytes table_header;
  if (!read_next(sizeof(values_), table_header)) return false;
  ByteReader reader(table_header);
  for (uint16_t& value : values_) value = reader.Be<uint16_t>();

  // The order matters: the values are checked before they size a read, and the reads follow the
  // file's layout. Exceptions must fill whole entries, because SpHyExceptions reads on until no
  // byte remains.
  const bool loaded =
      fits(IsTable(values_[kPairCount], values_[kPairMask], values_[kPairProbes]) &&
           IsTable(values_[kSequenceCount], values_[kSequenceMask], values_[kSequenceProbes]) &&
           values_[kExceptionBytes] % kExceptionSize == 0) &&
      read_next(values_[kSequenceCount] * kSequenceEntrySize, sequences_) &&
      read_next(values_[kPairCount] * kPairEntrySize, pairs_) &&
      read_next(values_[kExceptionBytes], exceptions_);
  // Rounds up to a block boundary: an offset of 2 * kBlockSize + 1 gives block 3, and 2 *
  // kBlockSize gives 2.
  first_block_ = (offset + kBlockSize - 1) / kBlockSize;
  return loaded;
}

std::optional<Bytes> PatternFile::Read(uint64_t offset, size_t size, Flags<Error>& errors) const {
  Bytes bytes(size);
  const platform::Result<size_t> count = file_.ReadAt(offset, bytes);
  // A short read is a failure too, so a caller gets exactly `size` bytes or nothing.
  if (count.ok() && *count == size) return bytes;
  errors.Set(offset > file_.Size().value_or(offset) ? Error::kSeekFailed : Error::kReadFailed);
  return std::nullopt;
}

std::optional<PositionMask> PatternFile::SpHyPositions(std::string_view word,
                                                       Flags<Error>& errors) const {
  const std::string framed = kFrame + std::string(word) + kFrame;
  std::vector<uint8_t> levels(framed.size() + 1);
  for (size_t start = 0; start < framed.size(); ++start) {
    const std::string_view text = std::string_view(framed).substr(start);
    const Levels from_start = Levels(levels).subspan(start);
    SpHyPairLookup(text, from_start);
    LookUpSequences(text, from_start);
    if (!SpHyBlockPatterns(text, from_start, errors)) return std::nullopt;
  }

  // Letter p of the word is letter p + 1 of the framed text.
  PositionMask breaks;
  for (size_t position = 0; position + 1 < word.size(); ++position) {
    // A break after letter p lies before framed letter p + 2. An odd level allows it and an even
    // one forbids it. A word of 4 letters reads levels 2 to 4, so no break falls after its last
    // letter.
    if (levels[position + 2] % 2 != 0) breaks.Set(position);
  }
  return breaks;
}

void PatternFile::SpHyPairLookup(std::string_view text, Levels levels) const {
  if (text.size() < 2) return;
  const WordHash hash = SpWordHash(text.substr(0, 2));
  for (Probe probe = FirstProbe(hash, values_[kPairCount]); probe.count() < values_[kPairProbes];
       probe.Next()) {
    const auto entry = ReadBe<uint16_t>(pairs_, probe.slot() * kPairEntrySize);
    // An empty slot ends the probing. A match does not, so a further entry with the same key can
    // still raise the level.
    if (entry == 0) return;
    if (entry >> kLevelBits == PairKey(hash)) RaiseTo(entry, levels[1]);
  }
}

void PatternFile::LookUpSequences(std::string_view text, Levels levels) const {
  WordHash hash;
  for (size_t length = 1; length <= std::min(text.size(), kMaxHashedLetters); ++length) {
    // The hash grows by a letter in each pass, so every prefix is looked up without hashing it
    // afresh.
    hash.Add(text[length - 1]);
    for (Probe probe = FirstProbe(hash, values_[kSequenceCount]);
         probe.count() < values_[kSequenceProbes]; probe.Next()) {
      ByteReader entry(ByteView(sequences_).subspan(probe.slot() * kSequenceEntrySize));
      const auto key = entry.Be<uint16_t>();
      const auto placed_level = entry.Be<uint8_t>();
      // This ends the probing for one length; longer prefixes are still tried.
      if (placed_level == 0) break;
      const size_t place = placed_level >> kLevelBits;
      // `levels` has one element more than `text` has letters, so a place up to `length` stays
      // inside it.
      if (key == TextKey(hash, length) && place <= length) RaiseTo(placed_level, levels[place]);
    }
  }
}

bool PatternFile::SpHyBlockPatterns(std::string_view text, Levels levels,
                                    Flags<Error>& errors) const {
  if (values_[kBlockCount] == 0 || text.size() <= kMaxHashedLetters) return true;
  const uint64_t number = first_block_ + BlockOf(text, values_[kBlockCount]);
  const std::optional<Bytes> block = Read(number * kBlockSize, kBlockSize, errors);
  if (!block) return false;

  ByteReader reader(*block);
  while (const size_t length = reader.Be<uint8_t>()) {
    const std::string_view letters = AsText(reader.Take(length));
    const std::string_view listed = AsText(reader.Take(length + 1));
    // Both parts are taken before this test, so that the reader stands at the next entry when the
    // letters do not match.
    if (!text.starts_with(letters)) continue;
    for (size_t place = 0; place < listed.size(); ++place) RaiseTo(listed[place], levels[place]);
  }
  return true;
}

std::vector<Exception> PatternFile::SpHyExceptions(std::string_view word) const {
  const uint16_t wanted = TextKey(SpWordHash(word), word.size());
  std::vector<Exception> found;
  for (ByteReader reader(exceptions_); reader.remaining() > 0;) {
    const auto key = reader.Be<uint16_t>();
    const auto byte = reader.Be<uint8_t>();
    const size_t position = byte & kExceptionPositionMask;
    // A word can have several entries, so the search runs to the end. A position at or past the
    // last letter is passed over.
    if (key == wanted && position + 1 < word.size()) {
      found.push_back({static_cast<ExceptionKind>(byte >> kExceptionKindShift), position});
    }
  }
  return found;
}

}  // namespace qx::spell::hyphen
