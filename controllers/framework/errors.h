// Recording a controller's failures for DBCORE.
#pragma once

#include <cstdint>

#include "quarrix/controller.h"

namespace qx::ctl {

// The record that takes an object's failures: its own, or that of a cursor's database.
CtlErrorRecord& CtlErrorOf(CtlRequest& object);

// Writes the time stamp at the start of the record's buffer, if that has room for one.
void CtlStampError(CtlErrorRecord& error);

// Records a failure by a key of DBCORE's message file, and returns `status`. The key must outlive
// the record. CTL_STATUS_OK records nothing, and CTL_STATUS_NO_MEMORY always has its own key.
int16_t CtlSetError(CtlErrorRecord& error, int16_t status, const char* key, int32_t detail = 0);

}  // namespace qx::ctl
