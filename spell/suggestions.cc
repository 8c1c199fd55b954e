/*
 * Keeps the suggestion texts in one buffer, each closed by '\0', and their order in an array of
 * offsets. Adding appends a text and its offset, while sorting moves offsets only. Offset 0 serves
 * both the correction and the first text added to a cleared list.
 */
#include "spell/suggestions.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "spell/characters.h"

namespace qx::spell {
namespace {

constexpr size_t kTextSize = sizeof(SuggestionList::text);

}  // namespace

void Suggestions::Restore(const SuggestionList& stored) {
  changed_ = false;
  if (std::memcmp(&list_, &stored, sizeof(list_)) != 0) {
    list_ = stored;
    zeros_ = false;
  }
  // Clear sets `changed_` again, so Store will replace the rejected list in the host's memory too.
  if (list_.count > SP_MAX_SUGGESTIONS) Clear();
}

void Suggestions::Store(SuggestionList& stored) const {
  if (changed_) stored = list_;
}

bool Suggestions::HasRoomFor(size_t length) const {
  // The strict comparison leaves a byte for the terminator.
  return !full() && list_.bytesUsed + length < kTextSize;
}

bool Suggestions::SpAddSuggestion(std::string_view text) {
  if (text.size() > kMaxWordLength || !HasRoomFor(text.size())) return false;
  for (size_t rank = 0; rank < size(); ++rank) {
    if ((*this)[rank] == text) return false;
  }
  Write(list_.bytesUsed, text);
  NoteChange();
  // With 10 bytes used, "cat" gets offset 10 and the next text 14.
  list_.offsets[list_.count++] = list_.bytesUsed;
  list_.bytesUsed += text.size() + 1;
  return true;
}

void Suggestions::Sort(size_t first, std::span<const int> scores) {
  struct Scored {
    int score;
    uint16_t offset;
  };
  std::vector<Scored> scored;
  for (size_t i = 0; i < scores.size(); ++i)
    scored.push_back({scores[i], list_.offsets[first + i]});
  // Scores {5, 2, 5} over offsets {0, 4, 9} give the order {4, 0, 9}.
  std::ranges::stable_sort(scored, {}, &Scored::score);
  NoteChange();
  for (size_t i = 0; i < scored.size(); ++i) list_.offsets[first + i] = scored[i].offset;
}

void Suggestions::SetCorrection(std::string_view text) {
  Write(0, text.size() <= kMaxWordLength ? text : "");
}

std::string_view Suggestions::TextAt(size_t offset) const {
  // Most words leave the correction empty.
  if (offset < kTextSize && list_.text[offset] == '\0') return {};
  // An offset beyond the buffer is cut to its end, where substr gives an empty view instead of
  // throwing.
  const std::string_view rest =
      std::string_view(list_.text, kTextSize).substr(std::min(offset, kTextSize));
  return rest.substr(0, rest.find('\0'));
}

void Suggestions::Write(size_t offset, std::string_view text) {
  NoteChange();
  // The text may be one of the list's own.
  if (!text.empty()) std::memmove(list_.text + offset, text.data(), text.size());
  list_.text[offset + text.size()] = '\0';
}

}  // namespace qx::spell
