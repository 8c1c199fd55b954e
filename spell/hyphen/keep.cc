// The hyphenation engine belongs in ORTHOCHK with its pattern files, although no export leads to
// it. These references are kept through the link, and with them the engine and all that it calls.

#include "spell/hyphen/hyphenate.h"

namespace qx::spell::hyphen {
namespace {

struct EngineEntries {
  Outcome (*hyphenate)(std::string_view word, HyphenRequest& request);
  BrokenWord (*break_word)(const HyphenRequest& request, size_t position);
};

[[gnu::used, gnu::retain]] const EngineEntries kKeptEngine = {SpHyphenate, BreakWord};

}  // namespace
}  // namespace qx::spell::hyphen
