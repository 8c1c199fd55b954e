// What a database offers: its capabilities, types and character sets.

#include <string>

#include "core/slots.h"
#include "core/text/lists.h"
#include "core/text/pattern_numbers.h"

namespace qx::core {
namespace {

int16_t GetCapabilities(CoreConnection& db, CapabilityBitmap& capabilities) {
  capabilities = db.dialect->capabilities();
  return RC_OK;
}

// The list holds one character for each class that the dialect names, in the order of the classes.
int16_t GetTypeList(CoreConnection& db, HostRef& list) {
  std::string types;
  for (size_t value_class = 0; value_class < kValueClasses; ++value_class) {
    if (db.dialect->NameOfClass(value_class).empty()) continue;
    types += static_cast<char>(db.dialect->TypeOf(value_class));
  }
  list = db.CoreSetLastText(types);
  return !db.refs.IsNull(list) ? RC_OK : db.Fail(RC_NO_MEMORY, name::kNoMemory);
}

int16_t GetTypeName(CoreConnection& db, int16_t type, HostRef& name) {
  const size_t value_class = db.dialect->ClassOf(static_cast<uint8_t>(type));
  const bool is_standard = value_class < kFirstExtendedClass;
  const std::string_view native = db.dialect->NameOfClass(value_class);
  // A native name wins, except for a standard type when the settings ask for the names from the
  // messages.
  if (!native.empty() && !(is_standard && db.settings.message_type_names)) {
    name = db.SetLastNativeText(native);
    return RC_OK;
  }
  // Item 1 serves the extended types. A standard class takes the item one past its number, so
  // class 3 reads item 4.
  const std::string_view own_words =
      CoreListItem(db.instance.messages.type_names(), (is_standard ? value_class : 0) + 1);
  name = db.CoreSetLastText(own_words.empty() ? "?" : own_words);
  return RC_OK;
}

int16_t MapType(CoreConnection& db, int16_t type, uint8_t& mapped) {
  const Template& dialect = *db.dialect;
  size_t value_class = dialect.ClassOf(static_cast<uint8_t>(type));
  if (value_class >= kFirstExtendedClass) {
    // An extended class has a digit here, whose place in the alphabet is the standard class that
    // stands in for it: a digit at place 5 means class 5.
    const std::string_view digits = dialect.text(pattern::kExtendedTypeDigits);
    const size_t index = value_class - kFirstExtendedClass;
    value_class = index < digits.size() ? dialect.alphabet().find(digits[index]) : 0;
    // A class past the end of the digits gives 0 and a digit outside the alphabet gives npos, so
    // this test refuses both and leaves `mapped` untouched.
    if (value_class == 0 || value_class >= kFirstExtendedClass) return RC_BAD_VALUE;
  }
  mapped = dialect.TypeOf(value_class);
  return RC_OK;
}

int16_t SelectCharset(CoreConnection& db, int16_t index) {
  const std::span<const uint16_t> code_pages = db.instance.code_pages;
  // The index is signed, so both ends are checked before it is used.
  if (index < 0 || index >= std::ssize(code_pages)) return db.Fail(kRcCharset, name::kCharset);
  return db.CoreSetCodePage(code_pages[index]);
}

}  // namespace

void AddTypeSlots(DatabaseOpTable& slots) {
  slots.GET_CAPABILITIES = kOnConnection<GetCapabilities>;
  slots.GET_TYPE_LIST = kOnConnection<GetTypeList>;
  slots.GET_TYPE_NAME = kOnConnection<GetTypeName>;
  slots.MAP_TYPE = kOnConnection<MapType>;
  slots.SELECT_CHARSET = kOnConnection<SelectCharset>;
}

}  // namespace qx::core
