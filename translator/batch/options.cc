/*
 * Compares the whole command line with five fixed spellings, in which case matters and no
 * surrounding blanks are allowed.
 */
#include "translator/batch/options.h"

namespace qx::translator {

Options ParseCommandLine(std::string_view line) {
  if (line == "-d") return {.trace = true};
  if (line == "-D") return {.trace = true, .dump_models = true};
  if (line == "-c") return {.compile_only = true};
  if (line == "-t") return {.text_models = true};
  if (line == "-tD") return {.trace = true, .dump_models = true, .text_models = true};
  return {};
}

}  // namespace qx::translator
