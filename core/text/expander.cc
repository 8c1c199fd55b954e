// The pattern language: optional groups, repeats, counters and code letters.

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "core/text/expansion.h"

namespace qx::core {
namespace {

constexpr size_t kDeepestNesting = 6;
constexpr int kMostOpenPatterns = 100;

// The error positions of a test that is used as a value.
constexpr int kFalseAsValue = -4;
constexpr int kTrueAsValue = -5;

enum class Action {
  kSubstitute,
  kTest,
  kOtherwise,
  kSkipSubstitution,
  kDropLast,
  kSkipAfterLastItem,
  kMarkNonQuery,
  kFail,
};

struct MacroCode {
  Action action;
  std::optional<Slot> slot;
};

constexpr std::array<MacroCode, 26> kMacroCodeTable = {{
    {Action::kSubstitute, kExtraSlot},      // a
    {Action::kTest, kOptionSlot},           // b
    {Action::kSubstitute, kColumnsSlot},    // c
    {Action::kSubstitute, kTableSlot},      // d
    {Action::kSubstitute, kExtraSlot},      // e
    {Action::kSubstitute, kTableSlot},      // f
    {Action::kTest, kConditionSlot},        // g
    {Action::kSubstitute, kExtraSlot},      // h
    {Action::kTest, kTestSlot},             // i
    {Action::kSkipSubstitution},            // j
    {Action::kSubstitute, kExtraSlot},      // k
    {Action::kDropLast},                    // l
    {Action::kSkipAfterLastItem},           // m
    {Action::kSubstitute, kValuesSlot},     // n
    {Action::kSubstitute, kColumnsSlot},    // o
    {Action::kSubstitute, kColumnsSlot},    // p
    {Action::kFail},                        // q
    {Action::kOtherwise},                   // r
    {Action::kSubstitute, kConditionSlot},  // s
    {Action::kSubstitute, kTableSlot},      // t
    {Action::kSubstitute, kValuesSlot},     // u
    {Action::kSubstitute, kValuesSlot},     // v
    {Action::kSubstitute, kConditionSlot},  // w
    {Action::kSubstitute, kValuesSlot},     // x
    {Action::kSubstitute, kOptionSlot},     // y
    {Action::kMarkNonQuery},                // z
}};

class Expander {
 public:
  Expander(Expansion& expansion, std::span<char> pattern, PatternCall& call)
      : expansion_(expansion),
        out_(expansion.out),
        alphabet_(expansion.dialect.alphabet()),
        pattern_(pattern),
        call_(call),
        current_(&call.front()) {}

  void Run() {
    while (out_.ok() && next_ < pattern_.size()) Step(pattern_[next_++]);
    if (out_.ok() && (group_count_ > 0 || repeat_count_ > 0)) FailAtEnd();
  }

 private:
  struct Group {
    size_t start;  // In the output.
    bool is_kept;
  };

  struct Repeat {
    size_t start;  // In the pattern.
    size_t items_before;
  };

  void Step(char c) {
    const Characters& characters = expansion_.dialect.characters();
    if (c == characters.open_group) return OpenGroup();
    if (c == characters.close_group) return CloseGroup();
    if (c == characters.start_repeat) return StartRepeat();
    if (c == characters.end_repeat) return EndRepeat();
    if (c == characters.escape) return Escape();
    if (!dropping_from_) out_.Put(c);
  }

  // The position is that of the character just read, counted from 2.
  void Fail() {
    out_.FailInPattern({pattern_.data(), pattern_.size()}, static_cast<int>(next_) + 1);
  }

  void FailAtEnd() {
    next_ = pattern_.size() + 1;
    Fail();
  }

  void OpenGroup() {
    if (group_count_ == groups_.size()) return Fail();
    groups_[group_count_++] = {.start = out_.size(), .is_kept = false};
  }

  void CloseGroup() {
    if (group_count_ == 0) return Fail();
    if (dropping_from_ == group_count_) dropping_from_.reset();
    const Group& group = groups_[--group_count_];
    if (!group.is_kept) out_.Truncate(group.start);
  }

  size_t ItemsTaken() const {
    size_t count = 0;
    for (const ArgumentSlot& slot : call_) count += slot.taken();
    return count;
  }

  void StartRepeat() {
    if (dropping_from_) return;
    if (repeat_count_ == repeats_.size()) return Fail();
    repeats_[repeat_count_++] = {.start = next_, .items_before = ItemsTaken()};
  }

  void EndRepeat() {
    if (dropping_from_) return;
    if (repeat_count_ == 0) return Fail();
    if (!current_->has_more()) {
      --repeat_count_;
      if (current_->present()) out_.DropLast();
      return;
    }
    Repeat& repeat = repeats_[repeat_count_ - 1];
    const size_t items = ItemsTaken();
    // A round that took no item would be followed by the same round for ever.
    if (items == repeat.items_before) return Fail();
    repeat.items_before = items;
    next_ = repeat.start;
  }

  void Escape() {
    if (next_ == pattern_.size()) return FailAtEnd();
    const char c = pattern_[next_++];
    if (dropping_from_) return;
    const size_t value = alphabet_.find(c);
    if (value == std::string_view::npos) return out_.Put(c);
    if (value >= kDecimalDigits) return Obey(kMacroCodeTable[value - kDecimalDigits]);
    --next_;
    AdvanceCounter();
  }

  // Adds 1 to the digits that come next, in the pattern itself. They are then read as plain text.
  void AdvanceCounter() {
    size_t end = next_;
    while (end < pattern_.size() && alphabet_.find(pattern_[end]) < kDecimalDigits) ++end;
    for (bool carry = true; carry && end > next_; --end) {
      const size_t digit = (alphabet_.find(pattern_[end - 1]) + 1) % kDecimalDigits;
      pattern_[end - 1] = alphabet_[digit];
      carry = digit == 0;
    }
  }

  void Obey(const MacroCode& code) {
    if (code.slot) {
      current_ = &call_[*code.slot];
      if (group_count_ > 0 && !current_->present()) return NoteAbsent();
      if (group_count_ > 0) NotePresent();
    }
    switch (code.action) {
      case Action::kSubstitute:
        return Substitute();
      case Action::kTest:
        return Test();
      case Action::kOtherwise:
        return was_present_ ? NoteAbsent() : NotePresent();
      case Action::kSkipSubstitution:
        skips_substitution_ = group_count_ > 0;
        return;
      case Action::kDropLast:
        return out_.DropLast();
      case Action::kSkipAfterLastItem:
        if (repeat_count_ > 0 && !current_->has_more() && next_ < pattern_.size()) ++next_;
        return;
      case Action::kMarkNonQuery:
        return out_.MarkAsNonQuery();
      case Action::kFail:
        return Fail();
    }
  }

  void NotePresent() {
    was_present_ = true;
    if (group_count_ > 0) groups_[group_count_ - 1].is_kept = true;
  }

  void NoteAbsent() {
    was_present_ = false;
    skips_substitution_ = false;
    if (repeat_count_ == 0) dropping_from_ = group_count_;
  }

  // Substitutes the next term of the current slot.
  Answer UseCurrent() {
    if (current_->too_long()) {
      out_.Fail(Outcome::kBadData);
    } else if (Term* term = current_->Take()) {
      const Answer answer = CoreSubstitute(expansion_, *term);
      if (answer == Answer::kWritten && out_.outcome() == Outcome::kTemplateError) Fail();
      return answer;
    } else if (current_->present()) {
      Fail();
    }
    return Answer::kWritten;
  }

  void Substitute() {
    if (std::exchange(skips_substitution_, false)) return;
    const Answer answer = UseCurrent();
    if (answer == Answer::kFalse) out_.FailInPattern({}, kFalseAsValue);
    if (answer == Answer::kTrue) out_.FailInPattern({}, kTrueAsValue);
  }

  void Test() {
    const Answer answer = UseCurrent();
    if (answer == Answer::kTrue) {
      was_present_ = true;
    } else if (answer == Answer::kFalse) {
      NoteAbsent();
    } else if (out_.ok()) {
      Fail();
    }
  }

  Expansion& expansion_;
  Output& out_;
  std::string_view alphabet_;
  std::span<char> pattern_;
  size_t next_ = 0;
  PatternCall& call_;
  ArgumentSlot* current_;  // That of the last letter that names one.

  std::array<Group, kDeepestNesting> groups_{};
  size_t group_count_ = 0;
  std::array<Repeat, kDeepestNesting> repeats_{};
  size_t repeat_count_ = 0;

  bool was_present_ = false;
  bool skips_substitution_ = false;
  std::optional<size_t> dropping_from_;  // The depth of the group whose rest is passed over.
};

}  // namespace

void CoreExpandPattern(Expansion& expansion, std::span<char> pattern, PatternCall& call) {
  if (pattern.empty()) return expansion.out.Fail(Outcome::kAbsent);
  if (expansion.open_patterns == kMostOpenPatterns) return expansion.out.Fail(Outcome::kBadData);
  ++expansion.open_patterns;
  Expander(expansion, pattern, call).Run();
  --expansion.open_patterns;
}

}  // namespace qx::core
