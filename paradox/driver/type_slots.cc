// What a database can do, and the types that it knows.

#include <string>

#include "paradox/driver/slots.h"
#include "paradox/driver/types.h"
#include "support/kit/capabilities.h"

namespace qx::paradox {
namespace {

constexpr CapabilityBitmap kCapabilities = MakeCapabilities({
    DDL_TBL_CREATE, DDL_TBL_DROP, FETCH_ABSOLUTE, DELETE_POSITION,  UPDATE_POSITION, INSERT_VALUES,
    OPEN_TABLE,     CLOSE_TABLE,  QUERY_WHERE,    QUERY_FOR_UPDATE, WHERE_OPERATOR,  WHERE_COLUMN,
    WHERE_DATA,     WHERE_NULL,   LOGIC_AND,      LOGIC_OR,         LOGIC_NOT,       LOGIC_EQ,
    LOGIC_NEQ,      LOGIC_LT,     LOGIC_GT,       LOGIC_LTE,        LOGIC_GTE,       LOGIC_BETWEEN,
    LOGIC_IN_LIST,  LOGIC_LIKE,   LOGIC_IS_NULL,  ARITH_PLUS,       ARITH_MINUS,     ARITH_TIMES,
    ARITH_DIV,      ARITH_POS,    ARITH_NEG,      SCALAR_COMMA,     STRING_FIND,     STRING_MID,
    STRING_LENGTH,  STRING_LOWER, STRING_UPPER,
});

constexpr uint8_t kTypeList[] = {
    VARYING_LMBCS,
    DOUBLE,
    SHORT_INTEGER,
    BPDATE,
    AsKeyType(VARYING_LMBCS),
    AsKeyType(DOUBLE),
    AsKeyType(SHORT_INTEGER),
    AsKeyType(BPDATE),
    kCurrencyType,
    kCurrencyKeyType,
    kBinaryType,
    kMemoType,
};

}  // namespace

bool GetCapabilities(DatabaseCall& /*call*/, CapabilityBitmap& capabilities) {
  capabilities = kCapabilities;
  return true;
}

bool GetTypeList(DatabaseCall& call, HostRef& types) {
  types = call.frame.memory().null();
  types = call.db.PdxSetResultText(call.frame, AsText(std::as_bytes(std::span(kTypeList)))).ref;
  return true;
}

bool GetTypeName(DatabaseCall& call, int16_t type, HostRef& name) {
  name = call.frame.memory().null();
  const auto code = static_cast<uint8_t>(type);
  const FieldKind* kind = FindFieldKind(code);
  if (kind == nullptr) return true;
  const PdxDriverState& driver = call.db.driver;
  const std::string prefix = IsKeyType(code) ? driver.LmbcsText(StartText::kKeyName) : "";
  name = call.db.PdxSetResultText(call.frame, prefix + driver.LmbcsText(kind->name)).ref;
  return true;
}

bool MapType(DatabaseCall& /*call*/, int16_t type, uint8_t& mapped) {
  mapped = PdxMapType(static_cast<uint8_t>(type));
  return true;
}

}  // namespace qx::paradox
