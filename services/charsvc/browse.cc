#include "services/charsvc/browse.h"

#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "services/charsvc/configuration.h"
#include "support/kit/host_memory.h"

struct BrowseRecord {
  const HostServices* host;
  qx::services::OwnedIni ini;
  qx::FixedBlock description;
};

namespace qx::charsvc {

BrowseRecord* ChsBrowseBegin(const HostServices& host) {
  services::OwnedIni ini = OpenConfiguration(host);
  if (!ini || !FindCodePageSection(*ini, host)) return nullptr;
  FixedBlock block = FixedBlock::TryAllocate(host, sizeof(BrowseRecord));
  if (!block) return nullptr;
  return ::new (block.Release()) BrowseRecord{.host = &host, .ini = std::move(ini)};
}

BrowsedCodePage ChsBrowseNext(BrowseRecord& browse) {
  browse.description.Reset();
  const std::optional<CodePageEntry> entry = ReadNextCodePage(*browse.ini, *browse.host);
  if (!entry) return {};

  const std::string& text = entry->description;
  if (text.empty()) return {.code_page = entry->code_page};
  browse.description = FixedBlock::TryAllocate(*browse.host, text.size() + 1);
  if (!browse.description) return {.code_page = entry->code_page, .is_out_of_memory = true};
  std::memcpy(browse.description.data(), text.c_str(), text.size() + 1);
  return {entry->code_page, {browse.description.data<char>(), text.size()}};
}

void ChsBrowseEnd(BrowseRecord* browse) {
  const FixedBlock block = FixedBlock::Adopt(*browse->host, browse, sizeof(BrowseRecord));
  std::destroy_at(browse);
}

}  // namespace qx::charsvc
