// The exports of ORTHOCHK. They only carry arguments in and results out; see library.h.

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <string_view>

#include "quarrix/spelling.h"
#include "spell/library.h"

namespace {

using qx::spell::CopyText;

// Every export works on this one object, so sessions share whatever it holds. SKIPALL, REPLACEALL
// and QUERYLANGUAGES take no session handle at all.
qx::spell::Library library;

// Turns running out of memory into the failure code that suits the export. Because it is noexcept,
// any other exception ends the process and does not unwind into the caller.
template <typename Body>
int16_t Guard(int16_t if_out_of_memory, Body body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return if_out_of_memory;
  }
}

// Reads no further than it takes to see that a word is too long.
std::optional<std::string_view> WordArgument(const char* text, int16_t length) {
  // A length of 0 means that the text ends at its NUL. A positive length is only an upper bound: 5
  // with "cat" and a NUL gives three characters.
  if (text == nullptr || length < 0) return std::nullopt;
  const int16_t limit = length == 0 ? SP_WORD_BYTES : std::min(length, SP_WORD_BYTES);
  return std::string_view(text, strnlen(text, limit));
}

// Building a string_view from a null pointer is undefined, so null becomes the empty text here.
std::string_view TextArgument(const char* text) { return text != nullptr ? text : ""; }

// Callers may pass null for a number they do not need.
void SetIfWanted(int16_t* result, size_t value) {
  if (result != nullptr) *result = static_cast<int16_t>(value);
}

// The size is the caller's promise, as nothing here can check it: each buffer must have room for
// SP_WORD_BYTES.
std::span<char> WordBuffer(char* buffer) { return {buffer, SP_WORD_BYTES}; }

}  // namespace

QX_EXPORT int16_t WEP(int16_t /*exit_code*/) { return SP_OK; }

int16_t GETICBUFFSIZE() { return sizeof(IcBuffer); }

int16_t OURINIT(SpSessionHandle session, const char* directory, const char* /*unused*/,
                const char* second_user_dict, const char* user_dict_name, int16_t language,
                uint16_t options) {
  const qx::spell::SessionSettings settings = {
      .directory = TextArgument(directory),
      .language = language,
      .options = options,
      .second_user_dict = !TextArgument(second_user_dict).empty(),
      .user_dict_name = TextArgument(user_dict_name)};
  return Guard(SP_FAIL, [&] { return library.Open(session, settings) ? SP_OK : SP_FAIL; });
}

int16_t OURVERIFY(SpSessionHandle session, const char* word, int16_t length, int16_t* checked_start,
                  int16_t* checked_length, char* replacement) {
  return Guard(SP_NO_MEMORY, [&] {
    const auto text = WordArgument(word, length);
    // An unusable argument never reaches the library, and the caller gets the code of a default
    // Verdict.
    const qx::spell::Verdict verdict = text ? library.Verify(session, *text) : qx::spell::Verdict();
    // Without a range, the caller's two numbers keep their old values.
    if (verdict.has_range) {
      SetIfWanted(checked_start, verdict.start);
      SetIfWanted(checked_length, verdict.length);
    }
    if (verdict.code == SP_VERIFY_REPLACE && replacement != nullptr) {
      CopyText(verdict.replacement, WordBuffer(replacement));
    }
    return verdict.code;
  });
}

int16_t OURCORRECT(SpSessionHandle session, const char* word, int16_t length, char* slots,
                   int16_t* count, int16_t first_slot, int16_t mode) {
  // Cleared before any check, so that a refused call, or one that runs out of memory, reports no
  // suggestions.
  SetIfWanted(count, 0);
  // SP_NO_WORD is tested first, so `word` may be null with it. The library then gets an empty
  // word, which counts as a valid argument.
  const auto text = length == SP_NO_WORD ? std::string_view() : WordArgument(word, length);
  if (!text || slots == nullptr || first_slot < -1) return SP_CORRECT_NONE;

  return Guard(SP_NO_MEMORY, [&] {
    const qx::spell::Delivery delivery = library.Correct(session, *text, mode);
    int slot = first_slot;
    for (const std::string& suggestion : delivery.suggestions) {
      // The slot number goes up before it is used, which is why -1 is the lowest `first_slot`
      // accepted: it fills from slot 0. A value of 2 starts at slot 3, or byte 3 * SP_WORD_BYTES.
      // The caller must have room for every suggestion delivered.
      CopyText(suggestion, WordBuffer(slots + ++slot * SP_WORD_BYTES));
    }
    SetIfWanted(count, delivery.suggestions.size());
    return delivery.code;
  });
}

int16_t OURTERM(SpSessionHandle session, int16_t language) {
  return Guard(SP_NO_MEMORY, [&] { return library.Close(session, language) ? SP_OK : SP_FAIL; });
}

int16_t OURADDUSER(SpSessionHandle session, const char* word, int16_t length, int16_t user_dict) {
  return Guard(SP_NO_MEMORY, [&] {
    const auto text = WordArgument(word, length);
    return text && library.AddUserWord(session, *text, user_dict) ? SP_OK : SP_FAIL;
  });
}

int16_t SKIPALL(const char* word, int16_t length, int16_t /*unused*/) {
  return Guard(SP_NO_MEMORY, [&] {
    const auto text = WordArgument(word, length);
    // A null word or a negative length gives the same code as a refusal by the library.
    return text && library.SkipAll(*text) ? SP_OK : SP_SKIPALL_FULL;
  });
}

int16_t REPLACEALL(const char* word, int16_t length, const char* replacement, int16_t /*unused*/) {
  return Guard(SP_NO_MEMORY, [&] {
    const auto text = WordArgument(word, length);
    // The replacement comes without a length, so it must end with a NUL unless it fills
    // SP_WORD_BYTES.
    const auto new_text = WordArgument(replacement, 0);
    return text && new_text && library.ReplaceAll(*text, *new_text) ? SP_OK : SP_REPLACEALL_FULL;
  });
}

int16_t QUERYLANGUAGES(uint8_t* languages, const char* directory) {
  constexpr int16_t kAlways = 0;
  if (languages == nullptr) return kAlways;
  // The return value is the same in all cases, so this count is the caller's only sign of success.
  // It is 0 until the list has been built.
  languages[0] = 0;
  return Guard(kAlways, [&] {
    const std::vector<uint8_t> available = qx::spell::AvailableLanguages(TextArgument(directory));
    // The count comes first and the languages follow: three of them take four bytes, which the
    // caller must provide.
    languages[0] = static_cast<uint8_t>(available.size());
    std::ranges::copy(available, languages + 1);
    return kAlways;
  });
}

int16_t OURREADUSERDICT(char* word, SpSessionHandle session, int16_t mode) {
  return Guard(SP_NO_MEMORY, [&] {
    // Handled before the null check, because starting a listing needs no buffer. Later calls in
    // another mode each ask for one word, and SP_FAIL also marks the end.
    if (mode == SP_MODE_NEW_LISTING) return library.StartListing(session) ? SP_OK : SP_FAIL;
    if (word == nullptr) return SP_FAIL;
    const std::optional<std::string> listed = library.NextListedWord(session);
    if (listed) CopyText(*listed, WordBuffer(word));
    return listed ? SP_OK : SP_FAIL;
  });
}

int16_t CLEARPREVWORD(SpSessionHandle session) {
  // Reports SP_OK even when memory runs out.
  return Guard(SP_OK, [&] {
    library.ClearPreviousWord(session);
    return SP_OK;
  });
}
