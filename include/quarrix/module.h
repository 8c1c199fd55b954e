// The two exports of every module that a host loads: drivers, service drivers and controllers.
#pragma once

#include "quarrix/base.h"

// Returns the address through which the module is used: a driver's `DriverVector` or
// `DriverDescriptor`, a controller's `ControllerCallback`, a service driver's entry or table. It
// does nothing else and may be called any number of times.
QX_EXPORT uintptr_t INIT_DRIVER(void);

// The module's exit procedure. Returns 1.
QX_EXPORT int16_t WEP(void);
