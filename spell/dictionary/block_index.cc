#include "spell/dictionary/block_index.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

namespace qx::spell {

BlockIndex::BlockIndex(Bytes bytes, const Fragments& fragments, size_t entries_apart,
                       SpeltBlock& spelt, RespeltEntries* respelt)
    : bytes_(std::move(bytes)),
      fragments_(&fragments),
      entries_apart_(std::clamp<size_t>(entries_apart, 1, kMostEntriesApart)) {
  const size_t stream_size = SpellOut(bytes_, fragments, spelt, true);
  const std::string_view stream(spelt.stream.data(), stream_size);
  const std::vector<uint32_t>& code_starts = spelt.code_starts;
  // Zero bytes, for the codes to be read three bytes at a time; the block is kept at its size.
  bytes_.resize(bytes_.size() + 2);
  bytes_.shrink_to_fit();

  places_.push_back({});
  WordRoom word{};
  EntryProgress progress;
  DictEntry entry;
  WordRoom previous{};  // The letters of the entry before, and their head.
  size_t previous_length = 0;
  uint64_t previous_head = 0;
  size_t count = 0;
  size_t code = 0;  // The code whose text holds the byte at `at`.
  in_order_ = true;
  first_short_ = SIZE_MAX;
  size_t at = 0;
  while (at < stream.size() && count < kMaxBlockEntries) {
    const std::optional<size_t> next = TakeEntry(stream, at, progress, word, entry);
    if (!next) break;  // What the end of the block or its damage cut short.
    at = *next;
    const std::string_view text(word.data(), progress.length);
    entry.letters = word.data();
    if (text.size() < Key::kLetters) first_short_ = std::min(first_short_, count);
    // The heads decide but where they are equal.
    const uint64_t head = HeadOfPadded(word.data(), text.size());
    in_order_ =
        in_order_ &&
        (count == 0 || previous_head < head ||
         (previous_head == head && std::string_view(previous.data(), previous_length) <= text));
    if (respelt) respelt->Note(entry);
    previous = word;
    previous_length = text.size();
    previous_head = head;
    if (++count % entries_apart_ == 0) {
      while (code + 1 < code_starts.size() && code_starts[code + 1] <= at) ++code;
      places_.push_back({progress.capitals, static_cast<uint32_t>(at),
                         static_cast<uint32_t>(letters_.size()), static_cast<uint32_t>(code),
                         static_cast<uint16_t>(at - code_starts[code]),
                         static_cast<uint8_t>(progress.length)});
      letters_.append(text);
    }
  }
  end_ = static_cast<uint32_t>(at);
  // A place after the last entry has no stretch.
  if (places_.size() > 1 && places_.back().offset == end_) places_.pop_back();
  in_order_ = in_order_ && count > 0;
  last_letters_.assign(previous.data(), previous_length);
  last_head_ = previous_head;
  NoteHeads();
  first_short_ = std::min(first_short_, count);
  places_.shrink_to_fit();
  heads_.shrink_to_fit();
  if (respelt) respelt->Finish();
  letters_.shrink_to_fit();
  last_letters_.shrink_to_fit();
}

// In a block in order, every entry from the one before the second place to the last begins with
// the letters that those two begin with alike, and so do the letters kept with every place after
// the first.
void BlockIndex::NoteHeads() {
  if (in_order_ && places_.size() > 1) {
    const std::string_view first = LettersBefore(places_[1]);
    const auto [in_first, in_last] = std::ranges::mismatch(first, last_letters_);
    shared_ = static_cast<uint8_t>(std::min<size_t>(in_first - first.begin(), sizeof(uint64_t)));
    shared_head_ = HeadOf(first.substr(0, shared_));
  }
  heads_.reserve(places_.size() - 1);
  for (size_t place = 1; place < places_.size(); ++place) {
    heads_.push_back(HeadAfterShared(LettersBefore(places_[place])));
  }
}

BlockIndex::Stretch BlockIndex::Seek(std::string_view word, uint64_t word_head,
                                     size_t& matched) const {
  // A word that does not begin with the shared letters comes before or after every entry. The
  // head of a shorter word has zero bytes where they have letters.
  const uint64_t shared_letters = shared_ == 0 ? 0 : ~uint64_t{0} << (64 - 8 * shared_);
  const uint64_t word_shared_head = word_head & shared_letters;
  const auto matched_text = [&](Stretch stretch) {
    const auto [in_kept, in_word] = std::ranges::mismatch(LettersBefore(places_[stretch]), word);
    return static_cast<size_t>(in_word - word.begin());
  };
  if (word_shared_head != shared_head_) {
    const Stretch stretch = word_shared_head < shared_head_ ? 0 : heads_.size();
    matched = matched_text(stretch);
    return stretch;
  }
  // The entries before a place are no later than the letters kept with it. The heads decide but
  // where they are equal; where they differ, so do the letters at their first byte that differs,
  // as no letter is a zero byte.
  const uint64_t after_shared = HeadAfterShared(word);
  const auto after = std::partition_point(heads_.begin(), heads_.end(), [&](const uint64_t& head) {
    return head < after_shared ||
           (head == after_shared && LettersBefore(places_[&head - heads_.data() + 1]) < word);
  });
  const Stretch stretch = after - heads_.begin();
  if (stretch == 0) {
    matched = 0;
  } else if (const uint64_t before = heads_[stretch - 1]; before != after_shared) {
    matched = shared_ + std::countl_zero(before ^ after_shared) / 8;
  } else {
    matched = matched_text(stretch);
  }
  return stretch;
}

BlockIndex::Stretch BlockIndex::SeekKey(Key key) const {
  // Up to the first short entry, the entries are in the order of their keys too.
  const auto long_ones =
      places_.begin() + 1 + std::min(places_.size() - 1, first_short_ / entries_apart_);
  const auto after = std::partition_point(places_.begin() + 1, long_ones, [&](const Place& place) {
    return Key(LettersBefore(place)) < key;
  });
  return after - places_.begin() - 1;
}

size_t BlockIndex::memory_size() const {
  return sizeof(*this) + bytes_.capacity() + places_.capacity() * sizeof(Place) +
         heads_.capacity() * sizeof(uint64_t) + letters_.capacity() + last_letters_.capacity();
}

IndexedReader::IndexedReader(const BlockIndex& index, BlockIndex::Stretch stretch,
                             bool letters_kept)
    : index_(&index), next_(stretch) {
  const BlockIndex::Place& place = index.places_[stretch];
  progress_.length = place.length;
  progress_.capitals = place.capitals;
  if (letters_kept) {
    const std::string_view letters = index.LettersBefore(place);
    std::copy(letters.begin(), letters.end(), word_.begin());
  }
}

bool IndexedReader::NextWithLetters(std::string_view word, size_t& matched, DictEntry& entry) {
  while (true) {
    if (at_ == size_ && !SpellNext()) return false;
    // Within a stretch every entry is whole and sound, as the index read them all.
    const char* const head = stream_.data() + at_;
    progress_.TakeHead(Byte(*head));
    const char* const added_letters = head + 1;
    const size_t added = LettersAt(added_letters);
    const uint8_t count = Byte(added_letters[added]);
    const char* const flag_bytes = added_letters + added + 1;
    at_ += 1 + added + 1 + count;
    if (progress_.kept > matched) {
      progress_.length += added;
      continue;
    }
    const size_t kept = progress_.kept;
    const size_t comparable = std::min(added, word.size() - kept);
    size_t common = 0;
    char differing = 0;  // The entry's first letter that differs from the word's, if any.
    if (progress_.mixed) {
      for (size_t i = 0; i < added; ++i, ++progress_.length) {
        const char letter = progress_.TakeMixedLetter(added_letters[i]);
        if (common < i) continue;
        if (i < comparable && letter == word[kept + i]) {
          ++common;
        } else {
          differing = letter;
        }
      }
    } else {
      while (common < comparable && added_letters[common] == word[kept + common]) ++common;
      if (common < added) differing = added_letters[common];
      progress_.length += added;
    }
    matched = kept + common;
    if (matched == progress_.length && matched == word.size()) {
      std::memcpy(word_.data(), word.data(), word.size());
      progress_.Fill(entry, word_.data(), count);
      TakeFlagBytes(flag_bytes, count, entry);
      entry.letters = word_.data();
      return true;
    }
    if (matched == word.size() ||
        (matched < progress_.length && Byte(differing) > Byte(word[matched]))) {
      return false;
    }
  }
}

bool IndexedReader::SpellNext() {
  if (next_ >= index_->places_.size()) return false;
  const BlockIndex::Place& place = index_->places_[next_];
  const size_t end = index_->EndOf(next_);
  ++next_;
  if (end <= place.offset) return false;
  size_ = end - place.offset;
  at_ = 0;
  SpellPart(reinterpret_cast<const uint8_t*>(index_->bytes_.data()), *index_->fragments_,
            place.code, place.in_code, size_, stream_.data());
  return true;
}

}  // namespace qx::spell
