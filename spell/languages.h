// The languages that a host can ask for, and the names of their files.

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "quarrix/spelling.h"

namespace qx::spell {

// The engine's number for a language, which a dictionary's header repeats.
enum class Language : uint8_t {
  kFrench = 5,
  kGerman = 6,
  kSwedish = 7,
  kSpanish = 8,
  kItalian = 9,
  kDanish = 10,
  kDutch = 11,
  kPortuguese = 12,
  kNorwegian = 13,
  kFinnish = 14,
  kEnglish = 16,
  kGreek = 24,
  kPolish = 28,
  kRussian = 31,
  kCatalan = 36,
};

struct LanguageRow {
  std::string_view dictionary_code;
  std::string_view external_code;  // Empty when the external program lacks the language.
  Language id;
  uint16_t dialect;
};

// By the host's language index.
extern const std::array<LanguageRow, SP_LANGUAGE_COUNT> LanguageTable;

// Null for an index outside the table.
const LanguageRow* FindLanguage(int index);

std::string DictionaryPath(std::string_view directory, const LanguageRow& language);

// Where the external program keeps its dictionaries, and its main file for a language.
std::string LexDirectory();
std::string MainLexPath(std::string_view directory, const LanguageRow& language);

bool CanBeRead(std::string_view path);

}  // namespace qx::spell
