// The dialog in which a record is entered or changed.

#pragma once

#include <functional>

#include "diredit/requests.h"

namespace qx::diredit {

// It stays open until `save` takes the record, or the user cancels.
void EditRecord(const char* caption, const DirEdRecord& record,
                const std::function<bool(const DirEdRecord&)>& save);

}  // namespace qx::diredit
