// A text in host memory that may be absent.
#pragma once

#include <optional>
#include <string_view>

#include "core/text/host_refs.h"
#include "support/kit/host_memory.h"

namespace qx::core {

class OwnedText {
 public:
  OwnedText() = default;

  // These throw std::bad_alloc. A null pointer gives no text.
  OwnedText(const HostServices& host, std::string_view text)
      : block_(HostBlock::CopyText(host, text)) {}
  OwnedText(const HostServices& host, const char* text) {
    if (text != nullptr) block_ = HostBlock::CopyText(host, text);
  }

  // Holds no text if the host has no memory.
  static OwnedText Try(const HostServices& host, std::string_view text) {
    OwnedText copy;
    copy.block_ = HostBlock::TryCopyText(host, text);
    return copy;
  }

  explicit operator bool() const { return c_str() != nullptr; }

  // Null, 0 and empty without a text.
  const char* c_str() const { return block_ ? block_->data<const char>() : nullptr; }
  HostRef ref() const { return RefOf(c_str()); }
  std::string_view view() const { return *this ? c_str() : ""; }

 private:
  std::optional<HostBlock> block_;
};

}  // namespace qx::core
