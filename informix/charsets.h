// The character sets that CHARSVC offers, and conversion between them and LMBCS.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "quarrix/char_services.h"
#include "support/kit/host_memory.h"
#include "support/lmbcs/client.h"

namespace qx::informix {

inline constexpr uint16_t kLmbcsGroup = 1;

// Converts for one character set. A text that does not fit is a failed conversion.
class Translator {
 public:
  explicit Translator(TranslatorHandle* handle) : handle_(handle) {}

  // Gives the length. Writes a NUL only if room is left.
  std::optional<size_t> ToNative(const char* lmbcs, std::span<char> native) const;

  // `size` counts a NUL. A null text is empty.
  std::optional<std::string> IfxLmbcsToNative(const char* lmbcs, size_t size) const;

  // Gives the length without the NUL that it writes.
  std::optional<uint16_t> IfxNativeToLmbcs(std::string_view native, std::span<char> lmbcs) const {
    uint16_t length = 0;
    return IfxNativeToLmbcs(native, lmbcs, length) ? std::optional(length) : std::nullopt;
  }

  // The same with the length set in place, which is 0 on failure. Inline, as every text of a
  // fetched row comes this way.
  bool IfxNativeToLmbcs(std::string_view native, std::span<char> lmbcs, uint16_t& length) const {
    length = 0;
    if (native.size() >= UINT16_MAX) return false;
    const CharStatus status =
        LmbTransNativeToLmbcs(handle_, native.empty() ? "" : native.data(), SizeWord(native.size()),
                              SizeWord(lmbcs.size()), lmbcs.data(), &length);
    if (status == CHS_OK) return true;
    length = 0;
    return false;
  }

  // For names, which always fit.
  std::string ToLmbcs(std::string_view native) const;

 private:
  static uint16_t SizeWord(size_t size) {
    return static_cast<uint16_t>(std::min<size_t>(size, UINT16_MAX));
  }

  TranslatorHandle* handle_;
};

// One use of CHARSVC, with the first ten character sets that it lists.
class Charsets {
 public:
  explicit Charsets(const HostServices& host) : host_(host), names_(host) {}
  Charsets(const Charsets&) = delete;
  Charsets& operator=(const Charsets&) = delete;
  ~Charsets();

  // Binds CHARSVC, reads the list and makes the first translator.
  bool IfxLoadCharsets();

  // Makes the translator on first use. Nothing if there is no such set or CHARSVC refuses.
  std::optional<Translator> IfxSelectCodePage(int16_t index);

  Translator first() const { return Translator(sets_[0].translator); }
  HostRef names() const { return names_.ref(); }
  int16_t count() const { return count_; }

 private:
  static constexpr int16_t kMaxCount = 10;

  struct Set {
    uint16_t code_page = 0;
    std::optional<HostBlock> name;
    TranslatorHandle* translator = nullptr;
  };

  bool ReadList(BrowseRecord* browse) noexcept;

  const HostServices& host_;
  bool is_bound_ = false;
  std::array<Set, kMaxCount> sets_;
  HostArray<HostRef> names_;
  int16_t count_ = 0;
};

}  // namespace qx::informix
