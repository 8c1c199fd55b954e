/*
 * Walks the configured code pages one per call, in memory that comes from the host. ChsBrowseBegin
 * builds the record in a host block and lets go of the block, so the caller must hand the record
 * to ChsBrowseEnd exactly once.
 */
#include "services/charsvc/browse.h"

#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "services/charsvc/configuration.h"
#include "support/kit/host_memory.h"

struct BrowseRecord {
  // Kept as a pointer, so the host must outlive the walk.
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
  // Ends the life of the previous description, even if no entry follows.
  browse.description.Reset();
  const std::optional<CodePageEntry> entry = ReadNextCodePage(*browse.ini, *browse.host);
  if (!entry) return {};

  // Without room for its description, a code page is listed without one.
  const std::string& text = entry->description;
  if (!text.empty()) browse.description = FixedBlock::TryAllocate(*browse.host, text.size() + 1);
  // An empty description also ends up here, as no block was requested.
  if (!browse.description) return {.code_page = entry->code_page};
  std::memcpy(browse.description.data(), text.c_str(), text.size() + 1);
  return {entry->code_page, {browse.description.data<char>(), text.size()}};
}

void ChsBrowseEnd(BrowseRecord* browse) {
  // Adopted before the record is destroyed, while `host` can still be read; the block is freed on
  // return, after the destructor has run.
  const FixedBlock block = FixedBlock::Adopt(*browse->host, browse, sizeof(BrowseRecord));
  std::destroy_at(browse);
}

}  // namespace qx::charsvc
