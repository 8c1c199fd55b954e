// The text that an expansion writes, with all that is learnt on the way.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace qx::core {

enum class Outcome {
  kDone,
  kFull,           // The text does not fit the area.
  kBadData,        // An argument cannot be written.
  kAbsent,         // The template lacks a pattern.
  kTemplateError,  // A pattern is wrong, or says that it cannot go on.
};

// The first failure stands, and nothing is written after it.
class Output {
 public:
  explicit Output(std::span<char> area) : area_(area) {}

  bool ok() const { return outcome_ == Outcome::kDone; }
  Outcome outcome() const { return outcome_; }
  std::string_view text() const { return {area_.data(), size_}; }
  size_t size() const { return size_; }
  size_t room() const { return area_.size() - size_; }

  // These write as much as fits.
  void Put(char c) { Put(std::string_view(&c, 1)); }
  void Put(std::string_view text);

  // Takes back all that lies beyond `size`, or the last character if there is one.
  void Truncate(size_t size);
  void DropLast() { Truncate(size_ > 0 ? size_ - 1 : 0); }

  // Ends the text with a NUL, which needs room too.
  void Finish();

  void Fail(Outcome outcome);

  // A template error. It appends the pattern, for the author to see. A pattern around the one that
  // failed may do so again, and its position then stands.
  void FailInPattern(std::string_view pattern, int position);
  int error_position() const { return error_position_; }

  // A non-query is no SQL, but a setup text for the controller.
  void MarkAsNonQuery() { is_non_query_ = true; }
  bool is_non_query() const { return is_non_query_; }

  // Notes characters that come from a name or a value, and not from the template.
  void NoteValue(std::string_view value);

  // Whether such a value would add a field if the text were read as a setup text.
  bool ValueHoldsSeparator() const;

  // Notes that a parameter's marker comes next.
  void NoteMarker(int16_t number);

  // The parameter of each marker, in the order of the text.
  const std::vector<int16_t>& parameter_numbers() const { return parameter_numbers_; }

 private:
  std::span<char> area_;
  size_t size_ = 0;
  Outcome outcome_ = Outcome::kDone;
  int error_position_ = 0;
  bool is_non_query_ = false;
  std::bitset<256> value_bytes_;
  std::vector<int16_t> parameter_numbers_;
  std::vector<size_t> marker_offsets_;
};

}  // namespace qx::core
