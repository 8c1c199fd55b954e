// An open pattern file. Its tables are in memory; its blocks are read whenever they are needed.

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/bytes.h"
#include "platform/file.h"
#include "spell/hyphen/format.h"
#include "spell/hyphen/request.h"

namespace qx::spell::hyphen {

struct Exception {
  ExceptionKind kind;
  size_t position;
};

// A call that fails says why in `errors`.
class PatternFile {
 public:
  static std::optional<PatternFile> Open(std::string_view path, Language language,
                                         Flags<Error>& errors);
  bool Close() { return file_.Close().ok(); }

  bool breaks_only_at_hyphens() const { return only_at_hyphens_; }
  size_t letters_before() const { return values_[kLettersBeforeLessOne] + 1; }
  size_t letters_after() const { return values_[kLettersAfterLessOne] + 1; }

  // The breaks that the patterns give the lowered `word`.
  std::optional<PositionMask> SpHyPositions(std::string_view word, Flags<Error>& errors) const;

  std::vector<Exception> SpHyExceptions(std::string_view word) const;

 private:
  using Levels = std::span<uint8_t>;  // Element i lies before letter i.

  explicit PatternFile(platform::File file);

  bool Load(Language language, Flags<Error>& errors);
  std::optional<Bytes> Read(uint64_t offset, size_t size, Flags<Error>& errors) const;

  // Each raises `levels` by the patterns that match at the start of `text`.
  void SpHyPairLookup(std::string_view text, Levels levels) const;
  void LookUpSequences(std::string_view text, Levels levels) const;
  bool SpHyBlockPatterns(std::string_view text, Levels levels, Flags<Error>& errors) const;

  platform::File file_;
  bool only_at_hyphens_ = false;
  std::array<uint16_t, kTableValues> values_{};
  Bytes sequences_;
  Bytes pairs_;
  Bytes exceptions_;
  uint64_t first_block_ = 0;
};

}  // namespace qx::spell::hyphen
