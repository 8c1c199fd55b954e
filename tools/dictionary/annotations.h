// Words whose classes are given by name, such as "parle verb=1" and "Arbeit begins link=1".

#pragma once

#include "spell/languages.h"
#include "tools/dictionary/source.h"

namespace qx::mkdict {

// Whether the fields after the word are annotations rather than flag bytes.
bool IsAnnotated(const Fields& fields);

SourceWord ParseAnnotatedWord(const Fields& fields, spell::Language language);

}  // namespace qx::mkdict
