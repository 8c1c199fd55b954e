// What the driver announces. The bitmap belongs to the module: it holds what every source opened
// since the module was loaded can do, less what their settings took away.
#pragma once

#include "odbc/driver_settings.h"
#include "odbc/link.h"
#include "quarrix/capabilities.h"

namespace qx::odbc {

const CapabilityBitmap& ModuleCapabilities();

// Adds what the source says of itself. A question that it refuses adds nothing.
void LearnCapabilities(const Link& link);

// Applies the section [capabilities].
void ApplyCapabilitySettings(const DriverSettings& settings);

}  // namespace qx::odbc
