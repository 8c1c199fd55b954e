// A text in host memory that may be absent.
#pragma once

#include <optional>
#include <string_view>

#include "support/kit/host_memory.h"

namespace qx::core {

class OwnedText {
 public:
  OwnedText() = default;

  // These throw std::bad_alloc. A null pointer gives no text.
  OwnedText(const HostServices& host, std::string_view text)
      : host_(&host), block_(HostBlock::CopyText(host, text)) {}
  OwnedText(const HostServices& host, const char* text) : host_(&host) {
    if (text != nullptr) block_ = HostBlock::CopyText(host, text);
  }

  // Holds no text if the host has no memory.
  static OwnedText Try(const HostServices& host, std::string_view text) {
    OwnedText copy(host, nullptr);
    copy.block_ = HostBlock::TryCopyText(host, text);
    return copy;
  }

  explicit operator bool() const { return c_str() != nullptr; }

  // Null and empty without a text.
  const char* c_str() const { return block_ ? block_->data<const char>() : nullptr; }
  std::string_view view() const { return *this ? c_str() : ""; }

  // What the host knows the text by: the host's null value without one, and 0 if the host is not
  // known either.
  HostRef ref() const {
    if (block_) return block_->ref();
    return host_ != nullptr ? host_->null_ref : 0;
  }

 private:
  const HostServices* host_ = nullptr;
  std::optional<HostBlock> block_;
};

}  // namespace qx::core
