// The two texts by which a service driver's file can be recognized without loading it.
#pragma once

// `date_and_name` continues the description, a list of two-letter keys with their values. No code
// refers to the texts, so the linker has to be told to keep them.
#define QX_SERVICE_MARKS(date_and_name)                                \
  [[gnu::used, gnu::retain]] static const char kModuleMark[] = "SRV1"; \
  [[gnu::used, gnu::retain]] static const char kModuleDescription[] =  \
      "mfELF ep1 vnKELVO mpSRV1 opW " date_and_name
