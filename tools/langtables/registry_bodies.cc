// The names of the charsets.

#include <cstdio>
#include <initializer_list>
#include <map>
#include <string>

#include "quarrix/langsvc.h"
#include "tools/langtables/bodies.h"
#include "tools/langtables/body_builder.h"

namespace qx::langsvc {
namespace {

constexpr int kLastMacScript = 32;

std::string Hexadecimal(unsigned value, int digits) {
  char text[2 * sizeof(value) + 1];
  std::snprintf(text, sizeof(text), "%0*X", digits, value);
  return text;
}

std::map<std::string, std::string> NamesByValue() {
  std::map<std::string, std::string> names;
  // Names consecutive values.
  const auto add = [&](uint16_t value, const std::string& prefix,
                       std::initializer_list<std::string> suffixes) {
    for (const std::string& suffix : suffixes) {
      names[Hexadecimal(value++, kRegistryValueSize - 1)] = prefix + suffix;
    }
  };
  add(0x0000, "", {"LICS"});
  add(0x0001, "IBMCP",
      {"851", "852", "853", "857", "862", "864", "866", "437", "850", "855", "860", "861", "863",
       "865", "869", "874", "899", "932", "891"});
  add(0x0014, "", {"DECMCS"});
  add(0x0018, "", {"KS", "TCA", "BIG5", "GB"});
  add(0x001F, "ISO", {"646", "88591", "88592", "88593", "88594", "88595", "88596"});
  add(0x0040, "IBMCP",
      {"37", "273", "278", "280", "284", "285", "290", "297", "500", "930", "931", "939", "277"});
  add(0x0050, "IBMCP", {"1250", "1251", "1252", "1253", "1254", "1255", "1256"});
  for (int script = 0; script <= kLastMacScript; ++script) {
    add(CHARSET_MAC_SCRIPT0 + script, "MACSCRIPT", {std::to_string(script)});
  }
  add(0x00A0, "IBMCP", {"1200"});
  add(0x00D0, "ISO", {"10646"});
  add(0x0100, "LMBCS", {"10", "11", "12"});
  for (uint16_t group = 0; group < kRegistryGroupCount; ++group) {
    add(kRegistryLmbcsGroups + group, "LMBCS10G", {Hexadecimal(group, 2)});
  }
  add(0x0A00, "DECNRC",
      {"UK", "DUTCH", "FINNISH", "FRENCH", "FRENCHCANADIAN", "GERMAN", "ITALIAN", "NORWEGIANDANISH",
       "PORTUGUESE", "SPANISH", "SWEDISH", "SWISS"});
  return names;
}

}  // namespace

Bytes RegistryByNameBody() {
  std::map<std::string, std::string> values;
  for (const auto& [value, name] : NamesByValue()) values[name] = value;
  return BodyBuilder(kRegistryValueSize, NotFoundAction::kFail)
      .TextList(TXS_CHARSET_NAME_SIZE, kRegistryValueSize, values)
      .Build();
}

Bytes RegistryByValueBody() {
  return BodyBuilder(TXS_CHARSET_NAME_SIZE, NotFoundAction::kFail)
      .TextList(kRegistryValueSize, TXS_CHARSET_NAME_SIZE, NamesByValue())
      .Build();
}

}  // namespace qx::langsvc
