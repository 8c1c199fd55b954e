// The keys by which a macro has come to where it is in the menus.
//
// A path is made of kMenuKeyByte, hot keys in lower case, a state digit after the key of a switch,
// and "A" to "Z" for the texts in the prompt buffers of those letters.

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ascii.h"

namespace qx::translator {

inline constexpr size_t kMaxPathLength = 31;

// The menu key and two more keys. A shorter path has neither a rule nor a fallback.
inline constexpr size_t kShortestCommand = 3;

constexpr bool XlIsBufferLetter(char byte) { return IsAsciiUpper(byte); }
constexpr char BufferLetter(int number) { return static_cast<char>('A' + number); }
constexpr int BufferNumber(char letter) { return letter - 'A'; }

constexpr bool IsStateDigit(char byte) { return byte >= '0' && byte <= '2'; }

// Neither the produced part nor the dialog mark ever lies beyond the end.
class MenuPath {
 public:
  const std::string& text() const { return text_; }
  size_t size() const { return text_.size(); }
  bool empty() const { return text_.empty(); }

  // 0 if the path is empty.
  char last() const { return empty() ? '\0' : text_.back(); }

  // Gives false if the path is full.
  [[nodiscard]] bool Append(char byte);

  // These do nothing to an empty path.
  void ReplaceLast(char byte);
  void RemoveLast();

  // Removes the last byte unless it has been produced, and says whether it did.
  bool RemoveLastUnproduced();

  // Puts `tail` in place of the bytes from `position` on. It must not be longer than they are.
  void ReplaceFrom(size_t position, std::string_view tail);

  // Begins again with bytes that count as not yet produced.
  void Restart(std::string_view rest);

  // How much of the path the producer has already seen.
  size_t produced() const { return produced_; }
  void MarkProduced() { produced_ = size(); }

  // Where the keys of the current dialog begin.
  std::optional<size_t> dialog_mark() const { return dialog_mark_; }
  void SetDialogMark(size_t position);
  void ClearDialogMark() { dialog_mark_.reset(); }

  // The keys from the dialog mark on, or all if there is none.
  std::string_view dialog_part() const;

 private:
  std::string text_;
  size_t produced_ = 0;
  std::optional<size_t> dialog_mark_;
};

}  // namespace qx::translator
