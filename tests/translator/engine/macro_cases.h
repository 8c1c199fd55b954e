// Tables of macros, with what they must become.

#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tests/translator/engine/macro_rig.h"

namespace qx::test {

struct MacroCase {
  Texts cells;
  Texts translated;
  Texts log = {};
};

inline void ExpectTranslations(MacroRig& rig, const std::vector<MacroCase>& cases) {
  for (const MacroCase& macro : cases) {
    SCOPED_TRACE(macro.cells.front());
    EXPECT_EQ(rig.TranslateMacro(macro.cells), macro.translated);
    EXPECT_EQ(rig.LogLines(), macro.log);
  }
}

}  // namespace qx::test
