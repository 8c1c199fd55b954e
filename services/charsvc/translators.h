// The cache of translators. A host shares one among all who ask for the same key, and never with
// another host.
#pragma once

#include <cstdint>

#include "quarrix/char_translators.h"
#include "quarrix/host_services.h"

namespace qx::charsvc {

struct TranslatorKey {
  uint16_t code_page;
  uint16_t group;
  uint16_t mode;
  uint16_t option;
};

// Counts one more use of a cached translator, or else gets one from the LMBCLS module, or else from
// the code page's own driver. Null on any failure.
TranslatorRecord* ChsFindTranslator(const TranslatorKey& key, const HostServices& host);

// Takes back one use; the last one frees the translator. False for a record that is not in the
// cache, and when the host refuses to unload its module or to free it.
bool ChsReleaseTranslator(TranslatorRecord* record, const HostServices& host);

}  // namespace qx::charsvc
