// Comparing characters under a match mode.

#pragma once

#include <cstdint>

#include "langsvc/cursor.h"

namespace qx::langsvc {

// The modes without wildcards fit in these bits, which is where the find flags keep theirs.
inline constexpr uint16_t kMatchModeBits = 0x03;

// A table that fails is remembered and the cursors still advance, so a caller runs its loop to the
// end and then asks StatusOr.
class Matcher {
 public:
  // A folded character. Longer ones are greater, and those of one length order as their bytes.
  using Folded = uint64_t;

  Matcher(const InfoRecord& record, uint16_t mode);

  // Whether a table that the mode needs is missing or has failed.
  bool failed() const { return failed_; }
  TxsStatus StatusOr(TxsStatus status) const {
    return failed_ ? TxsStatus{TXS_ERR_TABLE_MISSING} : status;
  }

  // Not for use at the end of the text.
  Folded Take(Cursor& text);
  Folded Peek(Cursor text) { return Take(text); }

  // Advances both until one ends, the pattern is at a *, or a pair of characters differs. Returns
  // the order of that pair, else 0.
  int16_t CompareAlong(Cursor& text, Cursor& pattern);

  bool AtWildcard(const Cursor& pattern) const;

  // Whether `text` begins with `pattern`. If so, it is left after the part that matched.
  bool TakePrefix(Cursor& text, Cursor pattern);

 private:
  uint16_t fold_mode_;
  bool has_wildcards_;
  bool failed_;
};

}  // namespace qx::langsvc
