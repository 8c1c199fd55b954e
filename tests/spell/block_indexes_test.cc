// A dictionary whose block indexes outgrow their room, in a session of the engine itself: the
// rooms are the engine's own, and only a small one lets a small dictionary reach them.

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <random>
#include <set>
#include <span>
#include <variant>

#include "spell/dictionary/dictionary.h"
#include "spell/dispatch.h"
#include "spell/languages.h"
#include "spell/session.h"
#include "tests/spell/spell_fixture.h"

namespace {

// The most that the program has held through `new` at once since the count was last started. A
// scan holds what it needs only until it ends, so what it holds at its height is seen only here.
std::atomic<size_t> held_by_new{0};
std::atomic<size_t> most_held_by_new{0};

void NoteNew(void* memory) {
  const size_t held = held_by_new += malloc_usable_size(memory);
  size_t most = most_held_by_new.load();
  while (held > most && !most_held_by_new.compare_exchange_weak(most, held)) {
  }
}

}  // namespace

// Every form of `new` and `delete` but the aligned ones, which keep to their own pair.
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  void* memory = std::malloc(size == 0 ? 1 : size);
  if (memory != nullptr) NoteNew(memory);
  return memory;
}
void* operator new(size_t size) {
  void* memory = operator new(size, std::nothrow);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  return operator new(size, std::nothrow);
}
void operator delete(void* memory) noexcept {
  if (memory == nullptr) return;
  held_by_new -= malloc_usable_size(memory);
  std::free(memory);
}
void operator delete(void* memory, size_t) noexcept { operator delete(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { operator delete(memory); }
void operator delete[](void* memory) noexcept { operator delete(memory); }
void operator delete[](void* memory, size_t) noexcept { operator delete(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { operator delete(memory); }

namespace qx::spell {
namespace {

// Starts the count of the most held afresh, and gives what is held now.
size_t StartCountingTheMostHeld() {
  most_held_by_new = held_by_new.load();
  return held_by_new;
}

using ::testing::IsEmpty;

// A few indexes' worth for the indexes, and less than they take for the blocks, so that words are
// sought through the indexes and these take turns after a few blocks.
constexpr DictionaryRooms kSmallRooms = {.blocks = 16 << 10, .indexes = 24 << 10};

class BlockIndexes : public SpellTest {
 protected:
  // Random words of a few letters, and as many that share their first four, the letters of a key:
  // these fill many blocks in a row, and a scan for the suggestions of a word with that key walks
  // across all of them.
  static Words RandomWords() {
    std::mt19937 random(35);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<size_t> length(4, 11);
    std::set<std::string> words;
    const auto add = [&](std::string start, size_t count) {
      for (const size_t goal = words.size() + count; words.size() < goal;) {
        std::string word = start;
        word.resize(start.size() + length(random));
        for (char& c : std::span(word).subspan(start.size())) c = static_cast<char>(letter(random));
        words.insert(word);
      }
    };
    add("", 6'000);
    add("mell", 6'000);
    return {words.begin(), words.end()};
  }

  void SetUp() override {
    words_ = RandomWords();
    std::string source = "[words]\n";
    for (const std::string& word : words_) source += word + '\n';
    const Bytes dictionary = Compile(kAmerican, source + "[strategies]\n3 2 1 1 1 0 1 1 1 1 0 1");
    const LanguageRow& language = LanguageTable[kAmerican];
    path_ = DictionaryPath(scratch_.dos(), language);
    scratch_.Write(DictionaryPath("", language).substr(1), AsText(dictionary));
  }

  // A session of the engine on the dictionary, opened with `rooms`.
  std::unique_ptr<Session> OpenSession(DictionaryRooms rooms) {
    auto session = std::make_unique<Session>();
    session->dictPath = path_;
    session->languageId = LanguageTable[kAmerican].id;
    session->dialect = LanguageTable[kAmerican].dialect;
    session->trimPunctuation = 1;
    session->op = SP_OP_OPEN;
    EXPECT_EQ(SpDispatch("", *session), SP_ENG_DONE);
    auto opened = Dictionary::Open(path_, session->languageId, rooms);
    EXPECT_TRUE(std::holds_alternative<std::unique_ptr<Dictionary>>(opened));
    session->engine.dictionary = std::get<std::unique_ptr<Dictionary>>(std::move(opened));
    return session;
  }

  static bool Verifies(Session& session, std::string_view word) {
    session.op = SP_OP_VERIFY;
    const SpEngineCode code = SpDispatch(word, session);
    return code == SP_ENG_FOUND || code == SP_ENG_ACCEPTED;
  }

  // Runs every phase of a correction, as a host that asks for more until there is none.
  static void Correct(Session& session, std::string_view word) {
    session.op = SP_OP_PREPARE_CORRECTION;
    for (int phase = 0; phase < 64; ++phase) {
      const SpEngineCode code = SpDispatch(word, session);
      if (code == SP_ENG_NOT_FOUND || code == SP_ENG_ERROR || code == SP_ENG_NO_NEW ||
          session.op == SP_OP_PREPARE_CORRECTION) {
        return;
      }
    }
    ADD_FAILURE() << "no end to the correction of " << word;
  }

  static Words Suggested(const Session& session) {
    Words suggestions;
    for (size_t rank = 0; rank < session.suggestions.size(); ++rank) {
      suggestions.emplace_back(session.suggestions[rank]);
    }
    return suggestions;
  }

  // Misspellings of every so many words, which a scan looks for across the blocks of their keys.
  Words Misspellings() const {
    Words wrong;
    for (size_t i = 0; i < words_.size(); i += 97) {
      std::string dropped = words_[i];
      dropped.erase(dropped.size() / 2, 1);
      std::string swapped = words_[i];
      std::swap(swapped[1], swapped[2]);
      for (const std::string& word : {dropped, swapped, words_[i] + 'e'}) {
        if (!std::ranges::binary_search(words_, word)) wrong.push_back(word);
      }
    }
    return wrong;
  }

  Words words_;
  std::string path_;
};

TEST_F(BlockIndexes, StayRightAndWithinTheirRoomWhileTheyTakeTurns) {
  const Words wrong = Misspellings();
  std::vector<Words> expected;
  {
    const std::unique_ptr<Session> roomy = OpenSession({});
    for (const std::string& word : wrong) {
      EXPECT_FALSE(Verifies(*roomy, word)) << word;
      Correct(*roomy, word);
      expected.push_back(Suggested(*roomy));
    }
  }

  Words shuffled = words_;
  const std::unique_ptr<Session> session = OpenSession(kSmallRooms);
  // Once a few words have been verified and corrected, all that the session takes beside is its
  // room for blocks and for indexes, and the index being read.
  Verifies(*session, words_.front());
  Correct(*session, wrong.front());
  const size_t before = StartCountingTheMostHeld();

  Words refused;
  for (const unsigned seed : {1u, 2u}) {
    std::ranges::shuffle(shuffled, std::mt19937(seed));
    for (size_t i = 0; i < shuffled.size(); ++i) {
      if (!Verifies(*session, shuffled[i])) refused.push_back(shuffled[i]);
    }
  }
  EXPECT_THAT(refused, IsEmpty());

  size_t differing = 0;
  for (size_t i = 0; i < wrong.size(); ++i) {
    EXPECT_FALSE(Verifies(*session, wrong[i])) << wrong[i];
    Correct(*session, wrong[i]);
    const Words suggested = Suggested(*session);
    EXPECT_EQ(suggested, expected[i]) << wrong[i];
    differing += suggested != expected[i];
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_LE(most_held_by_new - before, kSmallRooms.blocks + kSmallRooms.indexes);
}

}  // namespace
}  // namespace qx::spell
