// How the writing of a statement ends.
#pragma once

#include <cstdint>

namespace qx::sqlgen {

enum GenCode : int16_t {
  GEN_OK = 0,
  GEN_BAD_OPERATOR = 2,    // An operator or an ALTER TABLE action that the dialect has no text for.
  GEN_BAD_NODE_KIND = 3,   // An unknown kind of node or select item.
  GEN_BUFFER_FULL = 4,     // The statement, or one text in it, is too long.
  GEN_NUMBER_FORMAT = 5,   // A number or a date cannot be written.
  GEN_BAD_OPERAND = 6,     // A missing or unsuitable operand, a cycle, or an absurd depth.
  GEN_CONVERSION = 7,      // A text cannot be converted, or a name is no name.
  GEN_NULL_REFERENCE = 8,  // A required block is absent, or a column's type has no name.
  GEN_BAD_OBJECT_KIND = 10,

  // A column's width cannot be written. The dialects number these differently.
  GEN_VARYING_WIDTH = 12,
  GEN_INFORMIX_FIXED_WIDTH = 13,
  GEN_INFORMIX_DECIMAL_WIDTH = 14,
  GEN_INFORMIX_MONEY_WIDTH = 15,
  GEN_ODBC_FIXED_WIDTH = 15,
  GEN_ODBC_NUMBER_WIDTH = 16,
};

// The error exit: stops the writing at once. The statement builders catch it and return the code.
struct GenFailure {
  GenCode code;
};

[[noreturn]] inline void Raise(GenCode code) { throw GenFailure{code}; }

}  // namespace qx::sqlgen
