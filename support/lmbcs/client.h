// A driver's way to CHARSVC. Each module that links this has its own binding, which all its
// instances share.
#pragma once

#include <cstdint>

#include "quarrix/char_services.h"
#include "quarrix/host_services.h"

namespace qx {

// Loads CHARSVC through the host, or counts one more use by that host, which is known by its
// `LoadDriver` entry. Answers RC_OK or RC_SERVICE_MISSING.
int16_t LmbBindCharService(const HostServices& host);

// Takes back one use; the host's last one unloads CHARSVC. Answers RC_COMMUNICATION for a host that
// has none, and when the host refuses to unload, in which case the use is still counted.
int16_t LmbReleaseCharService(const HostServices& host);

// The entries of quarrix/char_services.h. While no host is bound they answer CHS_NOT_BOUND.
CharStatus LmbContextConstruct(const HostServices* host, CharContext** context);
CharStatus LmbContextDestroy(CharContext** context);
CharStatus LmbConstruct(CharContext* context, uint16_t code_page, uint16_t group, uint16_t option,
                        uint16_t flags, TranslatorHandle** translator);
CharStatus LmbDestroy(TranslatorHandle** translator);
CharStatus LmbTransLmbcsToNative(TranslatorHandle* translator, const char* source,
                                 uint16_t capacity, char* destination, uint16_t* length,
                                 uint16_t* substituted);
CharStatus LmbTransNativeToLmbcs(TranslatorHandle* translator, const char* source,
                                 uint16_t source_length, uint16_t size, char* destination,
                                 uint16_t* length);
CharStatus LmbCountChars(TranslatorHandle* translator, const char* text, uint16_t size,
                         uint16_t* count);
CharStatus LmbGetCodePage(TranslatorHandle* translator, uint16_t* code_page);
CharStatus LmbGetGroup(TranslatorHandle* translator, uint16_t* group);
CharStatus LmbBrowseConstruct(CharContext* context, BrowseRecord** browse);
CharStatus LmbBrowseCodePage(BrowseRecord* browse, uint16_t* code_page, const char** description,
                             uint16_t* length);
CharStatus LmbBrowseDestroy(BrowseRecord** browse);

}  // namespace qx
