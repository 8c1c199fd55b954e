// Chooses the fragments of a dictionary, and writes entries in their codes.

#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/bytes.h"

namespace qx::mkdict {

class FragmentCoder {
 public:
  // Every byte of the samples becomes a literal. Then the commonest pair of neighbours becomes a
  // composite, again and again while codes are left. The map gives how often a sample occurs.
  FragmentCoder(const std::map<std::string, int>& samples, int code_bits);

  // `bytes` must have only bytes that the samples have.
  std::vector<uint16_t> Encode(std::string_view bytes) const;

  const Bytes& texts() const { return texts_; }
  const Bytes& offsets() const { return offsets_; }
  const Bytes& lengths() const { return lengths_; }

 private:
  void Define(uint16_t code, const std::string& text, uint16_t offset, uint8_t length);

  std::unordered_map<std::string, uint16_t> codes_;
  Bytes texts_;
  Bytes offsets_;
  Bytes lengths_;
};

}  // namespace qx::mkdict
