#include "standins/host/spelling/speller.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/global_memory.h"
#include "platform/path.h"

namespace qx::host {
namespace {

constexpr int16_t kOwnLength = 0;

// More deliveries than a session has user dictionaries to offer. On the external program's road a
// delivery never says that none is left, so the count is what ends the asking there.
constexpr int kMostDeliveries = 16;

SpSessionHandle AllocateBlock(const SpellingLibrary& library) {
  const platform::GlobalHandle handle = platform::AllocateGlobal(library.GETICBUFFSIZE());
  if (handle == 0) throw std::bad_alloc();
  return handle;
}

// A running number of suggestions can equal SP_CORRECT_TRUNCATED, but comes without any.
bool AsksToCallAgain(const Speller::Answer& answer) {
  return answer.suggestions.empty() && answer.code != SP_CORRECT_LIST &&
         answer.code != SP_CORRECT_NONE;
}

}  // namespace

platform::Module SpellingLibrary::Load() {
  platform::Result<platform::Module> module = platform::Module::Load("ORTHOCHK");
  if (!module.ok()) throw std::runtime_error("cannot load the spelling library");
  return *std::move(module);
}

void* SpellingLibrary::Find(const char* name) const {
  void* address = platform::FindExport(module_.handle(), name);
  if (address == nullptr)
    throw std::runtime_error(std::string("the spelling library lacks ") + name);
  return address;
}

std::string DefaultDictionaryDirectory() {
  std::string directory = platform::ProgramDirectory().value_or("");
  if (directory.ends_with('\\')) directory.pop_back();
  return directory;
}

Speller::Speller(const SpellingLibrary& library, const SpellerSettings& settings)
    : library_(library),
      language_(settings.language),
      handle_(AllocateBlock(library)),
      open_(library.OURINIT(handle_, settings.directory.c_str(), "",
                            settings.second_user_dict ? "yes" : "", "", settings.language,
                            settings.options) == SP_OK) {}

Speller::~Speller() {
  if (open_) library_.OURTERM(handle_, language_);
  platform::FreeGlobal(handle_);
}

IcBuffer& Speller::block() const { return *static_cast<IcBuffer*>(platform::LockGlobal(handle_)); }

Speller::Verdict Speller::VerifyNext(const std::string& word) const {
  Verdict verdict;
  char replacement[SP_WORD_BYTES];
  replacement[0] = '\0';  // The library writes a terminated text, or nothing.
  verdict.code = library_.OURVERIFY(handle_, word.c_str(), kOwnLength, &verdict.start,
                                    &verdict.length, replacement);
  // The library writes the buffer for this verdict only.
  if (verdict.code == SP_VERIFY_REPLACE) verdict.replacement = replacement;
  return verdict;
}

Speller::Verdict Speller::Verify(const std::string& word) const {
  library_.CLEARPREVWORD(handle_);
  return VerifyNext(word);
}

Speller::Answer Speller::Correct(const std::string& word, int16_t mode) const {
  char slots[1 + SP_MAX_DELIVERED][SP_WORD_BYTES] = {};
  int16_t count = 0;
  const int16_t code = library_.OURCORRECT(handle_, word.c_str(), kOwnLength,
                                           reinterpret_cast<char*>(slots), &count, 0, mode);
  return {code, {slots + 1, slots + 1 + count}};
}

std::vector<std::string> Speller::Suggest(const std::string& word) const {
  Answer answer = Correct(word);
  while (AsksToCallAgain(answer)) answer = Correct(word);

  // Each list from the user dictionaries repeats the one before it.
  std::vector<std::string> all = answer.suggestions;
  for (int delivery = 0;
       delivery < kMostDeliveries && answer.code != SP_CORRECT_NONE && !AsksToCallAgain(answer);
       ++delivery) {
    answer = Correct(word, SP_MODE_DELIVER);
    for (const std::string& suggestion : answer.suggestions) {
      if (std::ranges::count(all, suggestion) == 0) all.push_back(suggestion);
    }
  }
  return all;
}

}  // namespace qx::host
