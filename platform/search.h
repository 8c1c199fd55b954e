// Listing directories: the DOS search for 8.3 names, and a plain listing of real names.
// Neither gives "." or "..", nor a name that a DOS path cannot spell.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/result.h"

namespace qx::platform {

struct DirectoryEntry {
  std::string name;
  FileInfo info;
};

// Where a search stands: the reserved bytes at the start of DOS's find data. They may be copied
// freely within the process, and hold nothing that needs releasing.
inline constexpr size_t kSearchStateSize = 21;
using SearchState = std::array<std::byte, kSearchStateSize>;

// Starts a search and gives its first entry. Names come in upper case and in sorted order; those
// that are not 8.3 are skipped.
//
// The last name of `pattern` may hold DOS wildcards: "?" matches one character or none at the end
// of the base name or the extension, and "*" the rest of either. So "*.*" matches every name and
// "*" those without an extension. Files always match; directories only if `attribute_mask` has
// kAttributeDirectory. A mask of kAttributeVolume alone matches nothing.
//
// Gives kPathNotFound for a missing directory or drive, and kNoMoreFiles when nothing matches.
Result<DirectoryEntry> FindFirst(std::string_view pattern, uint8_t attribute_mask,
                                 SearchState& state);

// Gives the next entry, or kNoMoreFiles from the end on (also for a state that is not a search's).
// Files may be deleted during a search without any other being missed.
Result<DirectoryEntry> FindNext(SearchState& state);

// Every file and directory in `directory` under its real spelling, of whatever length, sorted
// without regard to case.
Result<std::vector<DirectoryEntry>> ListDirectory(std::string_view directory);

}  // namespace qx::platform
