/*
 * Defines the driver module, whose INIT_DRIVER work is done by StartServices.
 */
#include "services/common/module_marks.h"
#include "services/syssvc/service_table.h"
#include "support/kit/guard.h"

QX_SERVICE_MARKS("vd910125 nbWindows System Services Driver");
QX_DEFINE_MODULE(qx::syssvc::StartServices())
