// A Portuguese verb and its pronoun shape each other: "fazer" and "-o" make "fazê-lo".

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "spell/session.h"

namespace qx::spell {

// Whether the stem just found takes no pronoun, and may be a verb that the suffix has shortened.
bool IsClippedVerb(const Session& session);

// Both judge what stands before the recorded suffix: a known stem, which may get another suffix
// proposed, and an unknown one that may be a verb without its last letter.
SpEngineCode SpPortugueseEnclitic(std::string stem, Session& session);
SpEngineCode RepairPortugueseStem(std::string stem, Session& session);

// Whether `stem` ends as it must before a pronoun with this info.
bool PortuguesePronounFits(std::string_view stem, uint16_t suffix_info);

}  // namespace qx::spell
