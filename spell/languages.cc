/*
 * Maps the host's language index to the engine's language and dialect, and builds the paths of the
 * files that belong to it. Two kinds of path are made, one for the own dictionaries and one for
 * those of the external program, and CanBeRead tells whether such a file is there to use.
 */
#include "spell/languages.h"

#include "platform/file.h"
#include "platform/profile.h"

namespace qx::spell {

// The position of a row is the host's index, so rows must keep their order. Rows of one language
// mostly differ in dialect, as 3 and 4 do, but 0 and 18 share that too and differ in their file
// codes.
constexpr std::array<LanguageRow, SP_LANGUAGE_COUNT> LanguageTable = {{
    {"EN", "AM", Language::kEnglish, 0x80},     // 0
    {"EN", "AM", Language::kEnglish, 0x8C},     // 1
    {"EN", "BR", Language::kEnglish, 0x40},     // 2
    {"FR", "FR", Language::kFrench, 0x80},      // 3
    {"FR", "CA", Language::kFrench, 0x40},      // 4
    {"IT", "IT", Language::kItalian, 0x80},     // 5
    {"SP", "SP", Language::kSpanish, 0x80},     // 6
    {"GE", "GE", Language::kGerman, 0x80},      // 7
    {"DU", "DU", Language::kDutch, 0x40},       // 8
    {"NO", "NO", Language::kNorwegian, 0x80},   // 9
    {"SW", "SW", Language::kSwedish, 0x80},     // 10
    {"DA", "DA", Language::kDanish, 0x80},      // 11
    {"PO", "PO", Language::kPortuguese, 0x80},  // 12
    {"FI", "FI", Language::kFinnish, 0x80},     // 13
    {"ME", "ME", Language::kEnglish, 0x8F},     // 14
    {"GE", "LE", Language::kGerman, 0x40},      // 15
    {"GR", "GR", Language::kGreek, 0x80},       // 16
    {"PO", "BP", Language::kPortuguese, 0x40},  // 17
    {"AU", "AU", Language::kEnglish, 0x80},     // 18
    {"PL", "PL", Language::kPolish, 0x80},      // 19
    {"RU", "RU", Language::kRussian, 0x80},     // 20
    {"CA", "", Language::kCatalan, 0x80},       // 21
    {"NO", "", Language::kNorwegian, 0x40},     // 22
    {"DU", "", Language::kDutch, 0x80},         // 23
    {"ME", "", Language::kEnglish, 0x4F},       // 24
}};

const LanguageRow* FindLanguage(int index) {
  return index >= 0 && index < SP_LANGUAGE_COUNT ? &LanguageTable[index] : nullptr;
}

// Row 3 gives "\KELVOFR1.DIC" below the directory, and so does row 4, since the dialect is not
// part of the name.
std::string DictionaryPath(std::string_view directory, const LanguageRow& language) {
  return std::string(directory).append("\\KELVO").append(language.dictionary_code).append("1.DIC");
}

std::string LexDirectory() { return platform::Profile("scrivo.ini").Get("Scrivo", "dictionary"); }

// An empty external_code would still yield a path, so it must be tested first, as
// AvailableLanguages does.
std::string MainLexPath(std::string_view directory, const LanguageRow& language) {
  return std::string(directory).append("\\VE").append(language.external_code).append("AA51.LEX");
}

bool CanBeRead(std::string_view path) {
  return platform::File::Open(path, platform::Access::kRead, platform::Share::kDenyNone).ok();
}

}  // namespace qx::spell
