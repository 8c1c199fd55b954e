/*
 * Turns three packed tables into one text per code, then lays the texts end to end in a single
 * buffer. Load checks the code width and the composite count, then has an Expander take the
 * literals, cut straight from the text table, before the composites, which are joined from two
 * other codes. The first code that fails makes Load give nothing. The constructor indexes the
 * texts both by offset and in small records that hold short ones themselves.
 */
#include "spell/dictionary/fragments.h"

#include <algorithm>
#include <utility>

#include "spell/dictionary/format.h"

namespace qx::spell {
namespace {

constexpr int kMaxCodeBits = 16;

// Nested composites can double in length at every level, so there has to be a limit. This one is
// many entries long.
constexpr size_t kMaxFragmentLength = 1024;

class Expander {
 public:
  Expander(ByteView offsets, ByteView lengths, size_t code_count)
      : offsets_(offsets), lengths_(lengths), texts_(code_count), states_(code_count) {
    // Counts as done with an empty text, so a composite that names it adds nothing for it and does
    // not walk into it.
    states_[kEndOfBlockCode] = State::kDone;
  }

  bool ExpandLiteral(size_t code, ByteView literal_texts) {
    if (!Holds(literal_texts, Offset(code), Length(code))) return false;
    texts_[code] = AsText(literal_texts.subspan(Offset(code), Length(code)));
    states_[code] = State::kDone;
    return true;
  }

  // Walks the parts depth first. The stack is explicit because the file decides how deep it gets.
  bool ExpandComposite(size_t code) {
    std::vector<size_t>& path = path_;
    path.assign(1, code);
    while (!path.empty()) {
      const size_t current = path.back();
      const size_t left = Offset(current) >> kCompositeLeftShift;
      // The right part is spread over both tables: high bits of 1 and a length byte of 5 give code
      // 261.
      const size_t right = (Offset(current) & kCompositeRightHighMask) << 8 | Length(current);
      if (std::max(left, right) >= texts_.size()) return false;

      states_[current] = State::kOnPath;
      // With both parts done this picks the right one, whose state passes both tests below and
      // lets the join go ahead.
      const size_t missing = states_[left] == State::kDone ? right : left;
      // A part on the path is the current code or leads to it, so following it would never end.
      if (states_[missing] == State::kOnPath) return false;
      if (states_[missing] == State::kNew) {
        path.push_back(missing);
        continue;
      }
      std::string& text = texts_[current];
      text.reserve(texts_[left].size() + texts_[right].size());
      text.append(texts_[left]).append(texts_[right]);
      if (text.size() > kMaxFragmentLength) return false;
      states_[current] = State::kDone;
      path.pop_back();
    }
    return true;
  }

  std::vector<std::string> TakeTexts() { return std::move(texts_); }

 private:
  enum class State : uint8_t { kNew, kOnPath, kDone };

  size_t Offset(size_t code) const { return ReadLe<uint16_t>(offsets_, code * sizeof(uint16_t)); }
  size_t Length(size_t code) const { return ReadLe<uint8_t>(lengths_, code); }

  ByteView offsets_;
  ByteView lengths_;
  std::vector<std::string> texts_;
  std::vector<State> states_;
  std::vector<size_t> path_;  // Kept from one composite to the next, for its room.
};

}  // namespace

Fragments::Fragments(int code_bits, const std::vector<std::string>& texts)
    : code_bits_(code_bits), pieces_(texts.size()), spellings_(texts.size()) {
  size_t size = kCopyRoom;
  for (const std::string& text : texts) size += text.size();
  texts_.reserve(size);
  for (size_t code = 0; code < texts.size(); ++code) {
    // 32 bits are enough: 65536 codes of at most 1024 bytes each come to 2^26 bytes.
    pieces_[code] = {static_cast<uint32_t>(texts_.size()),
                     static_cast<uint32_t>(texts[code].size())};
    texts_ += texts[code];
    longest_ = std::max(longest_, texts[code].size());
    // A text of 5 bytes is copied with length 5; one of 8 stays kNotHeld and has to be read
    // through its piece.
    if (texts[code].size() <= Spelling::kMostHeld) {
      std::ranges::copy(texts[code], spellings_[code].held.begin());
      spellings_[code].length = static_cast<uint8_t>(texts[code].size());
    }
  }
  texts_.append(kCopyRoom, '\0');
}

std::optional<Fragments> Fragments::Load(int code_bits, ByteView texts, ByteView offsets,
                                         ByteView lengths) {
  if (code_bits < 1 || code_bits > kMaxCodeBits) return std::nullopt;
  const size_t possible = size_t{1} << code_bits;
  // With 9 bits, 600 bytes of offsets and 400 lengths, the least of 512, 300 and 400 leaves 300
  // codes.
  const size_t defined = std::min({possible, offsets.size() / sizeof(uint16_t), lengths.size()});
  if (defined == 0) return std::nullopt;

  // Composites take the highest codes, so with any of them the tables must reach every code.
  const size_t composites = ReadBe<uint16_t>(offsets, 0);
  if (composites >= possible || (composites > 0 && defined < possible)) return std::nullopt;

  Expander expander(offsets, lengths, defined);
  // With 9 bits and 10 composites the limit is 501: codes 1 to 501 are literals, 502 to 511
  // composites.
  const size_t literal_limit = possible - 1 - composites;
  for (size_t code = 1; code < defined; ++code) {
    const bool expanded = code <= literal_limit ? expander.ExpandLiteral(code, texts)
                                                : expander.ExpandComposite(code);
    if (!expanded) return std::nullopt;
  }
  return Fragments(code_bits, expander.TakeTexts());
}

}  // namespace qx::spell
