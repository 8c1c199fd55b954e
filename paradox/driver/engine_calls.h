// Starting and stopping the table engine, and what its result codes mean for a call.
#pragma once

#include <string>
#include <string_view>

#include "paradox/driver/status_frame.h"

namespace qx::paradox {

// Which table is meant, and how its database reaches it.
struct TableSite {
  std::string FileName() const { return path + std::string(extension); }

  std::string path;            // Without extension.
  std::string_view extension;  // Of its table file, with the point.
  std::string password;        // Empty for none.
  bool is_shared = false;      // The engine runs, so other users are let in and locks are real.
};

// True for PXE_OK and for any count or flags. Otherwise it fails with the status for the code,
// whose message names `path`.
bool PdxMapEngineCode(PdxStatusFrame& frame, int code, std::string_view path);

// The table's name and what is wrong with it, such as "CUST is in use".
std::string DescribeEngineCode(int code, std::string_view path);

bool PdxStartEngine(PdxStatusFrame& frame, std::string_view user,
                    std::string_view network_directory);
void PdxStopEngine(PdxStatusFrame& frame);

}  // namespace qx::paradox
