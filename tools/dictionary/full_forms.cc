#include "tools/dictionary/full_forms.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <ranges>
#include <set>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "spell/capitals.h"
#include "spell/characters.h"
#include "spell/dispatch.h"
#include "spell/session.h"
#include "tools/dictionary/compiler.h"
#include "tools/dictionary/derivation.h"
#include "tools/dictionary/source_text.h"

namespace qx::mkdict {
namespace {

using Lowered = std::set<std::string, std::less<>>;

// Whether the rules of the source give the word the annotation (not merely naming it).
bool Annotated(std::string_view word, std::string_view name, const DictionarySource& source,
               const Lowered& listed) {
  for (const std::string& annotation : DeriveAnnotations(word, source.derivations, listed)) {
    const std::string_view text = annotation;
    if (text == name) return true;
    if (text.starts_with(name) && text.size() > name.size() && text[name.size()] == '=') {
      return text.substr(name.size() + 1) != "-";
    }
  }
  return false;
}

constexpr std::string_view kAcute = "\xE1\xE9\xED\xF3\xFA";
constexpr std::string_view kPlain = "aeiou";

// The Spanish stem without the one acute accent that a clitic put on it, or nothing.
std::optional<std::string> WithoutAddedAccent(std::string_view stem) {
  std::string plain(stem);
  size_t accents = 0;
  for (char& letter : plain) {
    const size_t at = kAcute.find(letter);
    if (at == std::string_view::npos) continue;
    letter = kPlain[at];
    ++accents;
  }
  if (accents != 1) return std::nullopt;
  return plain;
}

// Whether the affix analysis accepts the verb form `stem` (lower case) followed by the clitic.
bool AnalysisTakes(std::string_view stem, const SourceAffix& clitic, const DictionarySource& source,
                   const Lowered& known) {
  const auto verb = [&](std::string_view word) {
    return known.contains(word) && Annotated(word, "verb", source, known);
  };
  switch (source.language) {
    case spell::Language::kItalian:
      // An infinitive loses its "e" before the clitic; one that keeps it is corrected.
      if (stem.ends_with('r')) return !known.contains(stem) && verb(std::string(stem) + "e");
      return !stem.ends_with("re") && verb(stem);
    case spell::Language::kSpanish: {
      // One clitic leaves an infinitive as it is; a gerund or an imperative takes an accent.
      constexpr uint16_t kLeavesStress = 0x0002;
      if (const std::optional<std::string> plain = WithoutAddedAccent(stem)) {
        return !known.contains(stem) && verb(*plain);
      }
      return (clitic.info & kLeavesStress) != 0 && verb(stem) &&
             Annotated(stem, "keeps-stress", source, known);
    }
    default:
      return false;
  }
}

// Whether an Italian form is another one with two pronouns or a compound one ("glielo", "melo")
// at its end, which the analysis does not build ("aeratogliela", "unirleci"). aspell spells these
// out after nearly every verb form, and they make most of its forms, but text seldom has them.
bool RareCliticForm(std::string_view lowered, std::span<const SourceAffix* const> clitics,
                    const Lowered& known, int pronouns = 0) {
  constexpr size_t kCompoundClitic = 3;
  constexpr size_t kMinStem = 3;
  for (const SourceAffix* clitic : clitics) {
    if (lowered.size() < clitic->text.size() + kMinStem || !lowered.ends_with(clitic->text)) {
      continue;
    }
    const std::string_view stem = lowered.substr(0, lowered.size() - clitic->text.size());
    const bool stem_known =
        known.contains(stem) || (stem.ends_with('r') && known.contains(std::string(stem) + "e"));
    if (!stem_known) continue;
    if (pronouns > 0 || clitic->text.size() >= kCompoundClitic) return true;
    if (RareCliticForm(stem, clitics, known, pronouns + 1)) return true;
  }
  return false;
}

bool IsClitic(const SourceAffix& affix) { return !affix.is_prefix && !affix.text.empty(); }

// The dictionary that the source makes so far, in a file of its own while it is looked at.
class ScratchDictionary {
 public:
  // Compiles first, so that a source that the format refuses leaves no file behind.
  explicit ScratchDictionary(const DictionarySource& source) {
    const Bytes contents = CompileDictionary(source);
    std::string pattern = (std::filesystem::temp_directory_path() / "mkdict-XXXXXX").string();
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0) throw Refusal("cannot make a scratch file in the temporary directory");
    close(descriptor);
    path_ = pattern;
    try {
      WriteOutput(path_, contents);
    } catch (...) {
      Remove();
      throw;
    }
  }
  ~ScratchDictionary() { Remove(); }
  ScratchDictionary(const ScratchDictionary&) = delete;
  ScratchDictionary& operator=(const ScratchDictionary&) = delete;

  const std::string& path() const { return path_; }

 private:
  void Remove() const {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }

  std::string path_;
};

// Of `forms`, those that the engine refuses in a dialect of `dialect`, looked up in the dictionary
// that the source makes without them. The rules above foresee what the analysis builds; the engine
// alone says what it accepts ("pájaros" is no infinitive with "os", nor "métete" an imperative
// that takes "te" with the stress where it was).
std::set<std::string, std::less<>> RefusedByTheEngine(const std::vector<std::string>& forms,
                                                      uint8_t dialect,
                                                      const DictionarySource& source) {
  std::set<std::string, std::less<>> refused;
  if (forms.empty()) return refused;
  const ScratchDictionary scratch(source);
  for (const uint8_t bit : {uint8_t{0x80}, uint8_t{0x40}}) {
    if ((dialect & bit) == 0) continue;
    spell::Session session;
    session.dictPath = scratch.path();
    session.languageId = source.language;
    session.dialect = bit;
    session.trimPunctuation = 1;
    session.op = SP_OP_OPEN;
    if (spell::SpDispatch("", session) != SP_ENG_DONE) {
      throw Refusal("the engine cannot open the dictionary that the source makes");
    }
    for (const std::string& form : forms) {
      session.op = SP_OP_VERIFY;
      const SpEngineCode code = spell::SpDispatch(form, session);
      if (code != SP_ENG_FOUND && code != SP_ENG_ACCEPTED) refused.insert(form);
    }
    session.op = SP_OP_CLOSE;
    spell::SpDispatch("", session);
  }
  return refused;
}

}  // namespace

FormsTaken AddFullForms(std::string_view list, uint8_t dialect, DictionarySource& source) {
  ListedWords forms = ReadWordList(list);
  FormsTaken taken{.left_out = forms.left_out};

  std::set<std::string, std::less<>> words;
  // The dialects in which each word is suggested.
  std::map<std::string, uint8_t, std::less<>> suggested;
  const bool marks = MarksWhatOnlyVerifies(source);
  for (const SourceWord& word : source.words) {
    words.insert(word.text);
    if (marks && (word.dialect & kOnlyVerifies) == 0) suggested[word.text] |= word.dialect;
  }
  Lowered known;
  for (const std::string& word : words) known.insert(spell::SpLowerCopy(word));
  for (std::string& form : forms.words) {
    for (const SourceAffix& affix : source.affixes) {
      // The analysis splits the elided prefix off and looks up the rest.
      if (affix.is_prefix && form.size() > affix.text.size() &&
          spell::SpLowerCopy(form).starts_with(affix.text)) {
        form.erase(0, affix.text.size());
        break;
      }
    }
    known.insert(spell::SpLowerCopy(form));
  }

  std::vector<const SourceAffix*> clitics;
  for (const SourceAffix& affix : source.affixes) {
    if (IsClitic(affix)) clitics.push_back(&affix);
  }
  std::ranges::sort(clitics, std::ranges::greater{},
                    [](auto* affix) { return affix->text.size(); });

  // A form goes in unless the analysis reaches it; those that the analysis should reach wait until
  // the engine has judged them.
  std::vector<std::string> entered;
  std::vector<std::string> analysed;
  std::set<std::string, std::less<>> seen;
  for (std::string& form : forms.words) {
    if (!seen.insert(form).second) continue;
    const std::string lowered = spell::SpLowerCopy(form);
    const bool reached =
        lowered == form && std::ranges::any_of(clitics, [&](auto* clitic) {
          return lowered.size() > clitic->text.size() + 1 && lowered.ends_with(clitic->text) &&
                 AnalysisTakes(
                     std::string_view(lowered).substr(0, lowered.size() - clitic->text.size()),
                     *clitic, source, known);
        });
    if (reached) {
      analysed.push_back(std::move(form));
      continue;
    }
    if (source.language == spell::Language::kItalian && lowered == form &&
        RareCliticForm(lowered, clitics, known)) {
      ++taken.rare;
      continue;
    }
    entered.push_back(std::move(form));
  }

  const auto enter = [&](std::string form) {
    // A word that a list has in this dialect already is suggested here too; one that a list has
    // only in another dialect is suggested there and verifies here.
    uint8_t form_dialect = dialect;
    const bool added = !words.contains(form);
    taken.added += added ? 1 : 0;
    const auto listed = suggested.find(form);
    if (marks && (listed == suggested.end() || (listed->second & dialect) != dialect)) {
      form_dialect |= kOnlyVerifies;
      ++(added ? taken.only_verified : taken.only_verified_here);
    }
    source.words.push_back({std::move(form), "", form_dialect, true});
  };
  for (std::string& form : entered) enter(std::move(form));
  const std::set<std::string, std::less<>> refused = RefusedByTheEngine(analysed, dialect, source);
  taken.analysed = analysed.size() - refused.size();
  taken.refused_by_analysis = refused.size();
  for (const std::string& form : refused) enter(form);
  return taken;
}

}  // namespace qx::mkdict
