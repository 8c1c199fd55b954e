#include "tests/langsvc/text_calls.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "tests/langsvc/records.h"

namespace qx::langsvc {
namespace {

constexpr uint16_t kMatchModes[] = {MATCH_FOLD, MATCH_FOLD_PITCH, MATCH_FOLD_CASE, MATCH_EXACT};
constexpr uint16_t kForceFlags[] = {FORCE_UPPER, FORCE_FULL_PITCH | FORCE_UPPER,
                                    FORCE_HALF_PITCH | FORCE_LOWER | FORCE_STRIP_ACCENTS};

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "LANGSVC broke a promise: %s\n", what);
  std::abort();
}

class Buffer {
 public:
  explicit Buffer(std::string_view bytes, size_t extra = 0)
      : size_(bytes.size() + extra), bytes_(new char[size_]()) {
    bytes.copy(bytes_.get(), bytes.size());
  }

  char* data() const { return bytes_.get(); }
  char* end() const { return data() + size_; }
  size_t size() const { return size_; }
  std::string_view view() const { return {data(), size_}; }

 private:
  size_t size_;
  std::unique_ptr<char[]> bytes_;
};

std::string_view UpToZero(std::string_view bytes) { return bytes.substr(0, bytes.find('\0')); }

struct Text {
  Buffer buffer;
  TxsCount count;

  char* data() const { return buffer.data(); }
};

class Exercise {
 public:
  Exercise(std::string_view other, uint8_t group, uint16_t room)
      : other_(UpToZero(other), 1), room_(room) {
    // Spanish contractions and German expansions together.
    static const InfoRecord spanish = MakeRecord({.country = "ES", .language = "es"});
    static InfoRecord german = MakeRecord({.country = "DE", .language = "de"});
    const T3Table* expansions = nullptr;
    TXS_GET_INFO_TABLE(&german, TABLE_COLLATE_1TO2, &expansions);
    record_ = spanish;
    TXS_SET_INFO_TABLE(&record_, TABLE_COLLATE_1TO2, expansions);
    TXS_SET_INFO_CHARSET(&record_, CHARSET_LMBCS, group);
  }

  void Run(std::string_view bytes) {
    const std::string_view terminated = UpToZero(bytes);
    const Text whole_text{Buffer(terminated, 1), TXS_TERMINATED};
    CountedInCharacters(whole_text);
    CountedInBytes(whole_text);
    TerminatedOnly(whole_text);
    CountedInCharacters({Buffer(terminated, 1), CharactersIn(terminated)});

    const Text counted_bytes{Buffer(bytes), static_cast<TxsCount>(bytes.size())};
    CountedInBytes(counted_bytes);
    Backwards(counted_bytes);

    // A count of characters promises that the last one is whole.
    bytes.remove_suffix(
        TXS_ALIGN_ON_CHAR_BOUNDARY(counted_bytes.buffer.end(), counted_bytes.data(), &record_));
    CountedInCharacters({Buffer(bytes), CharactersIn(bytes)});
  }

 private:
  TxsCount CharactersIn(std::string_view bytes) {
    uint16_t count = 0;
    TXS_STRING_CHARS(Buffer(bytes).data(), bytes.size(), &count, &record_);
    return count;
  }

  // Calls a function that takes a cursor first and the handle last. Returns where the cursor went.
  template <typename Call, typename... Arguments>
  const char* MoveFrom(const char* cursor, const Text& text, Call call, Arguments... arguments) {
    call(&cursor, arguments..., &record_);
    Require(cursor >= text.data() && cursor <= text.buffer.end(), "a cursor stays in its text");
    return cursor;
  }

  template <typename Call, typename... Arguments>
  const char* Move(const Text& text, Call call, Arguments... arguments) {
    return MoveFrom(text.data(), text, call, arguments...);
  }

  // Converts with the given room, and again with the room that the first call asked for.
  template <typename Call>
  void Convert(Call call, size_t terminator_size) {
    uint16_t needed = room_;
    const TxsStatus status = call(Buffer("", room_).data(), &needed);
    Require(status == (needed + terminator_size <= room_ ? TXS_OK : TXS_ERR_TRUNCATED),
            "the status says whether the result fitted");
    if (needed + terminator_size >= UINT16_MAX) return;
    uint16_t size = needed + terminator_size;
    Require(call(Buffer("", size).data(), &size) == TXS_OK && size == needed,
            "the size needed is enough");
  }

  static size_t TerminatorOf(const Text& text) { return text.count == TXS_TERMINATED ? 1 : 0; }

  void CountedInCharacters(const Text& text) {
    const TxsCount count = text.count;
    Move(text, TXS_GET, count, Buffer("", TXS_MAX_CHARACTER_SIZE).data());
    Move(text, TXS_GOTO_NEXT, count, nullptr);
    Move(text, TXS_GOTO_POSITION, count, room_, nullptr);
    Move(text, TXS_GOTO_NEXT_WORD_END, count, nullptr);
    Move(text, TXS_GOTO_NEXT_WORD_START, count, nullptr);
    Move(text, TXS_GET_FORCED, count, Buffer("", 1).data(), FORCE_HALF_PITCH);
    uint16_t number = 0;
    TXS_GET_KFUN(text.data(), count, &number, &record_);
    TXS_STRING_BYTES(text.data(), count, &number, &record_);
    Require(number <= text.buffer.size(), "a text is no longer than its buffer");

    Compare(text, TXS_STRCMP_COLLATED, COLLATE_WITH_CASE);
    Compare(text, TXS_STRCMP_MATCHING, MATCH_FOLD);
    Move(text, TXS_GOTO_MATCHING_SUBSTR_END, count, other_.data(), TXS_TERMINATED, &order_,
         MATCH_WILDCARDS);
    TXS_STRCMP_MATCHING(other_.data(), TXS_TERMINATED, text.data(), count, &order_, MATCH_WILDCARDS,
                        &record_);
    for (const uint16_t mode : kMatchModes) {
      Move(text, TXS_FIND, count, other_.data(), mode | FIND_IN_SET | FIND_STOP_AT_END);
      Move(text, TXS_FIND_NEXT, count, other_.data(), mode | FIND_NOT_IN_SET);
      SearchAgreesWithMatching(text, mode);
    }
    ForceAndTranslate(text, TXS_STRING_FORCE, TXS_XLATE_STRING);
    Respell(text);
    Edit(text);
  }

  void CountedInBytes(const Text& text) {
    Move(text, TXS_B_GOTO_NEXTC, text.count);
    Move(text, TXS_B_GOTO_NEXT_WORD_ENDC, text.count);
    Move(text, TXS_B_GOTO_NEXT_WORD_STARTC, text.count);
    Move(text, TXS_B_GOTO_NEXT_BREAK, text.count, nullptr);
    Move(text, TXS_B_FIND, text.count, other_.data(), FIND_IN_SET);
    Move(text, TXS_FIND_ASCII, text.count, *other_.data());
    Compare(text, TXS_B_STRCMP_COLLATED, COLLATE_IGNORE_CASE | COLLATE_DIGITS_LAST);
    ForceAndTranslate(text, TXS_B_STRING_FORCE, TXS_B_XLATE_STRING);

    static InfoRecord natives[] = {NativeRecord(CHARSET_ANSI), NativeRecord(CHARSET_CP932),
                                   NativeRecord(CHARSET_UNICODE)};
    for (InfoRecord& source : natives) {
      if (source.charset == CHARSET_UNICODE && text.count == TXS_TERMINATED) continue;
      InfoRecord target = source;
      TXS_SET_INFO_CHARSET(&target, CHARSET_LMBCS, record_.group);
      Translate(text, TXS_B_XLATE_STRING, source, target);
    }
  }

  void TerminatedOnly(const Text& text) {
    for (const char* at = text.data(); *at != '\0';) {
      TXS_ISALNUM(at, &record_);
      TXS_ISFORCEBRK(at, &record_);
      TXS_COMPOSE_KEY(at, Buffer("", TXS_MAX_CHARACTER_SIZE).data(), &record_);
      const char* next = MoveFrom(at, text, TXS_GOTO_NEXT2);
      Require(next > at && next < text.buffer.end(), "a step stays before the terminator");
      at = next;
    }
    Move(text, TXS_SKIP_SPACES);
    Move(text, TXS_FIND_ASCII2, *other_.data());
    Move(text, TXS_FIND_ASCIIZ_FORCED, *other_.data());
  }

  void Backwards(const Text& text) {
    const char* const start = text.data();
    const char* const end = text.buffer.end();
    MoveFrom(end, text, TXS_GET_PREV, start, Buffer("", TXS_MAX_CHARACTER_SIZE).data());
    MoveFrom(end, text, TXS_GOTO_PREVC, start);
    MoveFrom(end, text, TXS_GOTO_PREV_WORD_END, start, nullptr);
    MoveFrom(end, text, TXS_GOTO_PREV_WORD_START, start, nullptr);
    MoveFrom(end, text, TXS_FIND_PREV, start, other_.data(), MATCH_FOLD_CASE | FIND_IN_SET);
  }

  void Compare(const Text& text, decltype(TXS_STRCMP_COLLATED) compare, uint16_t how) {
    int16_t reverse = 0;
    compare(text.data(), text.count, other_.data(), TXS_TERMINATED, &order_, how, &record_);
    compare(other_.data(), TXS_TERMINATED, text.data(), text.count, &reverse, how, &record_);
    Require(order_ == -reverse, "swapping two texts reverses their order");
    compare(text.data(), text.count, text.data(), text.count, &order_, how, &record_);
    Require(order_ == 0, "a text equals itself");
  }

  void SearchAgreesWithMatching(const Text& text, uint16_t mode) {
    const char* expected = text.data();
    const char* at = text.data();
    TxsCount left = text.count;
    do {
      const char* cursor = at;
      if (TXS_GOTO_MATCHING_SUBSTR_END(&cursor, left, other_.data(), TXS_TERMINATED, &order_, mode,
                                       &record_) == TXS_OK) {
        expected = at;
        break;
      }
    } while (TXS_GOTO_NEXT(&at, left == TXS_TERMINATED ? left : left--, nullptr, &record_) ==
             TXS_OK);
    Require(Move(text, TXS_FIND_MATCHING_SUBSTR, text.count, other_.data(), TXS_TERMINATED, mode) ==
                expected,
            "a search finds the first place where the pattern matches");
  }

  void Translate(const Text& text, decltype(TXS_XLATE_STRING) translate, InfoRecord& source,
                 InfoRecord& target) {
    Convert(
        [&](char* output, uint16_t* size) {
          return translate(text.data(), text.count, &source, output, size, XLATE_TERMINATE, &target,
                           nullptr);
        },
        target.charset == CHARSET_UNICODE ? 2 : 1);
  }

  void ForceAndTranslate(const Text& text, decltype(TXS_STRING_FORCE) force,
                         decltype(TXS_XLATE_STRING) translate) {
    for (const uint16_t flags : kForceFlags) Rewrite(text, force, flags);
    static InfoRecord targets[] = {NativeRecord(CHARSET_CP850), NativeRecord(CHARSET_CP932),
                                   NativeRecord(CHARSET_UNICODE)};
    for (InfoRecord& target : targets) Translate(text, translate, record_, target);
  }

  void Rewrite(const Text& text, decltype(TXS_STRING_FORCE) rewrite, uint16_t how) {
    const auto call = [&](char* output, uint16_t* size) {
      return rewrite(text.data(), text.count, output, size, how, &record_);
    };
    Convert(call, TerminatorOf(text));
  }

  void Respell(const Text& text) {
    Rewrite(text, TXS_STRING_FORCE_LSI, LSI_ENCODE);
    // The characters of LSI are counted differently, so this count would promise too much.
    if (text.count == TXS_TERMINATED) {
      Rewrite(text, TXS_STRING_FORCE_LSI, LSI_DECODE);
    }
    InfoRecord target{.charset = CHARSET_LMBCS, .group = static_cast<uint8_t>(*other_.data())};
    const auto canonical = [&](char* output, uint16_t* size) {
      return TXS_CANONICAL(text.data(), text.count, &record_, output, size, &target);
    };
    Convert(canonical, TerminatorOf(text));
    const auto expand = [&](char* output, uint16_t* size) {
      return TXS_PARAM_TEXT(text.data(), text.count, other_.data(), "", "3", "four", output, size,
                            &record_);
    };
    Convert(expand, TerminatorOf(text));
  }

  void Edit(const Text& text) {
    const std::string_view bytes = text.buffer.view();
    const TxsCount count = text.count;
    const char* const source = other_.data();
    const auto roomy = [&] { return Buffer(bytes, other_.size()); };
    TXS_DELETE(Buffer(bytes).data(), count, nullptr, &record_);
    TXS_DELETE_LAST(Buffer(bytes).data(), count, nullptr, &record_);
    TXS_INSERT_STRN(roomy().data(), count, source, TXS_TERMINATED, &record_);
    TXS_REPLACE_STRN(roomy().data(), count, source, TXS_TERMINATED, 1, room_, &record_);
    TXS_PUT_STRN(roomy().data(), count, source, TXS_TERMINATED, room_, &record_);
    EditAt(Buffer(bytes), TXS_DELETE_STRN, count, 1, room_, nullptr);
    EditAt(roomy(), TXS_REPLACE, count, source);
    EditAt(roomy(), TXS_APPEND_STR_TERM, count, source, TXS_TERMINATED);
    EditAt(Buffer("", other_.size()), TXS_PUT_TERM, source);
  }

  template <typename Call, typename... Arguments>
  void EditAt(const Buffer& buffer, Call call, Arguments... arguments) {
    char* cursor = buffer.data();
    call(&cursor, arguments..., &record_);
  }

  InfoRecord record_{};
  Buffer other_;
  uint16_t room_;
  int16_t order_ = 0;
};

}  // namespace

void ExerciseTextCalls(std::string_view text, std::string_view other, uint8_t group,
                       uint16_t room) {
  Exercise(other, group, room).Run(text);
}

}  // namespace qx::langsvc
