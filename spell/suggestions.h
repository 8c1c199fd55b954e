// The suggestion list of a session.

#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "quarrix/spelling.h"

namespace qx::spell {

class Suggestions {
 public:
  Suggestions() = default;
  Suggestions(const Suggestions& other) : list_(other.list_), zeros_(other.zeros_) {}
  Suggestions& operator=(const Suggestions& other) {
    list_ = other.list_;
    zeros_ = other.zeros_;
    changed_ = true;
    return *this;
  }

  // The list lies in the host's memory between calls, so nothing in it is taken on trust.
  void Restore(const SuggestionList& stored);
  const SuggestionList& stored() const { return list_; }

  // Writes the list back where Restore found it, unless it is still as it was there.
  void Store(SuggestionList& stored) const;

  size_t size() const { return list_.count; }
  bool empty() const { return list_.count == 0; }
  bool full() const { return list_.count == SP_MAX_SUGGESTIONS; }
  bool HasRoomFor(size_t length) const;

  // Valid until the list changes.
  std::string_view operator[](size_t rank) const { return TextAt(list_.offsets[rank]); }

  void Clear() {
    if (zeros_) return;
    list_ = {};
    zeros_ = true;
    changed_ = true;
  }

  // Refuses a text that is listed already, is longer than a word, or finds no room.
  bool SpAddSuggestion(std::string_view text);

  // Orders the suggestions from `first` on by their scores, lowest first and ties as they are.
  void Sort(size_t first, std::span<const int> scores);

  // The text at offset 0, where a verification leaves its correction without counting it.
  std::string_view correction() const { return TextAt(0); }

  // A text that is longer than a word leaves no correction.
  void SetCorrection(std::string_view text);

 private:
  std::string_view TextAt(size_t offset) const;
  void Write(size_t offset, std::string_view text);

  // Most words leave the list empty, and an empty list stays as it is.
  void NoteChange() {
    zeros_ = false;
    changed_ = true;
  }

  SuggestionList list_{};
  bool zeros_ = true;    // Every byte of the list is 0.
  bool changed_ = true;  // Since Restore, which may never have run.
};

}  // namespace qx::spell
