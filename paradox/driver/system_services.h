// The module's binding to SYSSVCA, which all its instances share.
#pragma once

#include <cstdint>

#include "paradox/driver/status_frame.h"

namespace qx::paradox {

// The first use loads the service driver and the last one unloads it, through the host that loaded
// it, whichever host that last use came from; that host's services must last until then. If the
// host refuses to unload, the use stays counted.
bool PdxBindSystemServices(PdxStatusFrame& frame);
void PdxReleaseSystemServices(PdxStatusFrame& frame);

// As a BPDATETIME; 0 while nothing is bound.
double CurrentDateTime();

// These two need the binding.
uint16_t SystemCodePage();
int16_t ErrnoOfDosError(int16_t dos_error);

}  // namespace qx::paradox
