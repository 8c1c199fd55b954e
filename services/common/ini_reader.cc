/*
 * Keeps one INI file as an object in the host's fixed memory and runs lookups on it. IniOpen only
 * stores the name; IniRead opens the file when needed, hands it to ScanIni and then closes it
 * unless told to keep it. The remembered offsets survive the closing, so the next read can go on
 * where the last one stopped.
 */
#include "services/common/ini_reader.h"

#include <algorithm>
#include <new>
#include <optional>

#include "services/common/file_open.h"
#include "support/kit/host_memory.h"

// The file's name follows the record in the same block.
struct IniObject {
  qx::services::IniPositions positions;
  std::optional<SvcFileHandle> file;
  uint32_t block_size = 0;
  bool keep_open = false;

  char* file_name() { return reinterpret_cast<char*>(this + 1); }
};

namespace qx::services {
namespace {

constexpr char kExtension[] = ".INI";

void CloseIniFile(IniObject& ini) {
  if (ini.file) CloseFile(*ini.file).IgnoreError();
  ini.file.reset();
}

}  // namespace

IniObject* IniOpen(std::string_view base_name, const HostServices& host) {
  // For CHARSVC the name takes 7 characters plus 5 for .INI with its NUL.
  FixedBlock block =
      FixedBlock::TryAllocate(host, sizeof(IniObject) + base_name.size() + sizeof kExtension);
  if (!block) return nullptr;
  const auto size = static_cast<uint32_t>(block.size());
  auto* ini = ::new (block.Release()) IniObject{.block_size = size};
  std::ranges::copy(kExtension, std::ranges::copy(base_name, ini->file_name()).out);
  return ini;
}

IniAnswer IniRead(IniObject& ini, const IniQuery& query, const char* host_path) {
  const bool looks_up = (query.flags & (INI_FIND | INI_VALUE)) != 0;
  const bool stays_open = (query.flags & INI_OPEN) != 0;
  if (!ini.file && (looks_up || stays_open)) {
    const auto file = OpenWithSearch(ini.file_name(), OPEN_READ | OPEN_DENY_NONE, host_path);
    if (!file.ok()) return {.result = file.code()};
    ini.file = *file;
  }
  const IniAnswer answer =
      looks_up ? ScanIni(FileOf(*ini.file), query, ini.positions) : IniAnswer{};

  // INI_SET_STATE without INI_OPEN clears the state, and the next line then closes the file.
  if ((query.flags & INI_SET_STATE) != 0) ini.keep_open = stays_open;
  if (!stays_open && !ini.keep_open) CloseIniFile(ini);
  return answer;
}

int16_t IniClose(IniObject* ini, const HostServices& host) {
  if (ini == nullptr) return 0;
  CloseIniFile(*ini);
  return host.FreeFixed(ini, ini->block_size);
}

}  // namespace qx::services
