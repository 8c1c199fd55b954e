/*
 * Merges keyed sources into one entry list, in which the overrides are read last, and compiles
 * that list.
 */
#include "tests/core/dialect.h"

#include "build_paths.h"
#include "tests/common/files.h"
#include "tools/dbcore/compilers.h"

namespace qx::test {

std::string TestTemplate(std::string_view overrides) {
  std::vector<tools::Entry> entries;
  for (const char* source : {QX_SOURCE_DIR "/controllers/shared.patterns",
                             QX_SOURCE_DIR "/tests/core/recording.patterns"}) {
    tools::ReadKeyedSource(source, ReadFile(source), entries);
  }
  tools::ReadKeyedSource("overrides", overrides, entries);
  return tools::CompileTemplate(entries);
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  // A `from` that does not occur makes find return npos, and replace then throws
  // std::out_of_range.
  return text.replace(text.find(from), from.size(), to);
}

}  // namespace qx::test
