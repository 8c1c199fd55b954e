/*
 * Lets a builder callback write one SQL statement into a fixed buffer, through a dialect set up
 * from the connection's session and engine, then traces the text and returns it. The trace printer
 * is a single pointer for the whole module, so all connections share it.
 */
#include "informix/generation.h"

#include "informix/types.h"

namespace {

void (*trace_printer)(const char*, const char*) = nullptr;

}  // namespace

int16_t SPY_LOG_PRINT_ADDR(void (*printer)(const char* prefix, const char* statement)) {
  trace_printer = printer;
  return 0;
}

namespace qx::informix {
namespace {

void IfxSpyLogStatement(const char* text) {
  if (trace_printer != nullptr)
    trace_printer("<SQL> ", *text != '\0' ? text : "*** EMPTY STRING ***");
}

}  // namespace

std::string Generate(const IfxConnection& connection, const Builder& build, Refusal refusal) {
  const sqlgen::InformixDialect dialect(
      {.host = &connection.session.host,
       .host_product = connection.session.host_product,
       .to_native = std::bind_front(&Translator::ToNative, connection.translator),
       .type_name = [](uint8_t type) { return std::string(TypeName(type)); }},
      connection.engine);
  std::array<char, kStatementSize> text;
  const sqlgen::GenCode code = build(dialect, text);
  // Tested before the refusal handler, so a statement that outgrows the buffer is reported as
  // kTooLong whatever handler the caller passed.
  if (code == sqlgen::GEN_BUFFER_FULL) Fail(kTooLong, RC_GENERAL_FAILURE);
  if (code != sqlgen::GEN_OK) {
    throw refusal != nullptr ? refusal(code) : Failure{code, RC_GENERAL_FAILURE};
  }
  IfxSpyLogStatement(text.data());
  return text.data();
}

}  // namespace qx::informix
