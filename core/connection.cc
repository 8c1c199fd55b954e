/*
 * Ties a controller's object to the connection that keeps its state, and sets that connection's
 * converter, template and last text. Attach writes the link into the prefix that lies right before
 * the object, and Of reads it back, so an object has to be attached before Of is used on it.
 */
#include "core/connection.h"

#include <new>
#include <optional>
#include <string>
#include <utility>

namespace qx::core {
namespace {

CtlPrefix& PrefixOf(CtlRequest& object) { return reinterpret_cast<CtlPrefix*>(&object)[-1]; }

}  // namespace

CoreConnection::CoreConnection(Instance& of_instance)
    : instance(of_instance),
      host(instance.host),
      refs(host),
      own_dialect(&instance.memory),
      cache(host, &instance.memory),
      catalogs(&instance.memory) {}

CoreConnection& CoreConnection::Of(CtlRequest& object) {
  return *static_cast<CoreConnection*>(PrefixOf(object).core);
}

void CoreConnection::Attach(CtlRequest& object) {
  request = &object;
  PrefixOf(object) = {.host = &instance.host, .core = this};
}

int16_t CoreConnection::CoreSetCodePage(uint16_t code_page) {
  // The same code page keeps the converter, even if the template has changed since. To take up a
  // new template's substitute, the converter must be cleared first, as DatabaseOpener does.
  if (converter && converter.code_page() == code_page) return RC_OK;
  std::optional<Converter> made =
      Converter::Make(host, code_page, instance.lmbcs_group, dialect->characters().substitute);
  if (!made) return Fail(kRcCharset, name::kCharset);
  converter = std::move(*made);
  return RC_OK;
}

ErrorName CoreConnection::CoreLoadTemplate(const char* file_name) {
  try {
    // A file that cannot be read counts as an empty text, and Load then decides on the failure.
    const std::string file = instance.services.ReadFile(file_name).value_or("");
    if (const ErrorName failure = own_dialect.Load(file, converter)) return failure;
  } catch (const std::bad_alloc&) {
    return name::kNoMemory;
  }
  dialect = &own_dialect;
  settings.double_digits = CoreSettings::kDoubleDigits;
  settings.float_digits = CoreSettings::kFloatDigits;
  return nullptr;
}

const char* CoreConnection::DefaultOwner() const {
  return (owner ? owner : instance.session.owner).c_str();
}

Expansion CoreConnection::StartExpansion(std::span<char> area) {
  return {.dialect = *dialect,
          .settings = settings,
          .converter = converter,
          .out = Output(area),
          .refs = refs,
          .default_owner = DefaultOwner(),
          .product_name = host.product_name};
}

HostRef CoreConnection::CoreSetLastText(std::string_view text) {
  // The text before is given up here, so the host must not use its reference any longer.
  last_text = OwnedText::Try(host, text);
  return last_text.ref();
}

HostRef CoreConnection::SetLastNativeText(std::string_view native) {
  return native.empty() ? refs.null() : CoreSetLastText(converter.ToReadable(native));
}

}  // namespace qx::core
