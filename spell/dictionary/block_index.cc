#include "spell/dictionary/block_index.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace qx::spell {

BlockIndex::BlockIndex(Bytes bytes, const Fragments& fragments, size_t entries_apart,
                       bool note_respelt)
    : bytes_(std::move(bytes)), fragments_(&fragments), entries_apart_(entries_apart) {
  BlockReader reader(bytes_, fragments);
  DictEntry entry;
  std::string previous;
  size_t count = 0;
  in_order_ = true;
  first_short_ = SIZE_MAX;
  while (reader.Next(entry)) {
    const std::string_view text = entry.text();
    if (text.size() < Key::kLetters) first_short_ = std::min(first_short_, count);
    in_order_ = in_order_ && (count == 0 || previous <= text);
    if (note_respelt) respelt_.Note(entry);
    previous.assign(text);
    if (++count % entries_apart_ == 0) {
      restarts_.push_back({reader.place(), static_cast<uint32_t>(letters_.size())});
      letters_.append(text);
    }
  }
  in_order_ = in_order_ && count > 0;
  last_letters_ = std::move(previous);
  first_short_ = std::min(first_short_, count);
  restarts_.shrink_to_fit();
  respelt_.split_points.shrink_to_fit();
  respelt_.triple_letters.shrink_to_fit();
  letters_.shrink_to_fit();
  last_letters_.shrink_to_fit();
}

BlockReader BlockIndex::Seek(std::string_view word) const {
  // The entries before a place are no later than the letters kept with it.
  return ReaderBefore(std::ranges::partition_point(
      restarts_, [&](const Restart& restart) { return LettersBefore(restart) < word; }));
}

BlockReader BlockIndex::SeekKey(Key key) const {
  // Up to the first short entry, the entries are in the order of their keys too.
  const auto long_ones =
      restarts_.begin() + std::min(restarts_.size(), first_short_ / entries_apart_);
  return ReaderBefore(std::partition_point(
      restarts_.begin(), long_ones,
      [&](const Restart& restart) { return Key(LettersBefore(restart)) < key; }));
}

BlockReader BlockIndex::ReaderBefore(std::vector<Restart>::const_iterator after) const {
  if (after == restarts_.begin()) return Start();
  const Restart& restart = *(after - 1);
  const size_t entries_before = (after - restarts_.begin()) * entries_apart_;
  return BlockReader(bytes_, *fragments_, restart.place, LettersBefore(restart), entries_before);
}

size_t BlockIndex::memory_size() const {
  return sizeof(*this) + bytes_.capacity() + restarts_.capacity() * sizeof(Restart) +
         letters_.capacity() + last_letters_.capacity();
}

}  // namespace qx::spell
