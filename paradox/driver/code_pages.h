// The character sets that an instance offers: the system code page first, and then the others that
// CHARSVC lists.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string_view>
#include <vector>

#include "paradox/driver/converter.h"
#include "paradox/driver/status_frame.h"
#include "support/kit/host_memory.h"

namespace qx::paradox {

class CodePages {
 public:
  CodePages(const HostServices& host, std::pmr::memory_resource* memory)
      : entries_(memory), names_(host) {}

  // The second releases as much as the first has made, and must follow it even after a failure.
  bool PdxInitCodePages(PdxStatusFrame& frame);
  void PdxFreeCodePages(PdxStatusFrame& frame);

  // That of the system code page, for paths, commands and messages.
  Converter system_converter() const {
    return Converter(entries_.empty() ? nullptr : entries_.front().translator);
  }

  // The converter of a character set, which lasts until PdxFreeCodePages.
  std::optional<Converter> Select(PdxStatusFrame& frame, int16_t index);

  // For `DriverInfo`.
  const HostArray<HostRef>& names() const { return names_; }

 private:
  struct PdxCodePageEntry {
    HostBlock name;
    uint16_t code_page;
    TranslatorHandle* translator = nullptr;  // Made when it is first needed.
  };

  bool PdxAddCodePageEntry(PdxStatusFrame& frame, uint16_t code_page, std::string_view description);

  bool is_bound_ = false;
  CharContext* context_ = nullptr;
  std::pmr::vector<PdxCodePageEntry> entries_;
  HostArray<HostRef> names_;
};

}  // namespace qx::paradox
