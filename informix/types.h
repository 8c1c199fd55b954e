// What the driver can do, and how Informix's types relate to value types.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "quarrix/driver.h"

namespace qx::informix {

struct IfxConnection;

inline constexpr uint8_t kSerialType = EXTENDED2;
inline constexpr uint8_t kMoneyType = EXTENDED3;
inline constexpr uint8_t kDateTimeType = EXTENDED4;
inline constexpr uint8_t kIntervalType = EXTENDED5;
inline constexpr uint8_t kTextType = EXTENDED6;

// For a column type of the library: its value type, and the form in which it is fetched.
std::optional<uint8_t> CatalogTypeOf(int16_t column_type);
std::optional<int16_t> FetchFormOf(int16_t column_type);

// The value type that PREPARE_SQL announces for a column that is fetched in `form`.
uint8_t AnnouncedTypeOf(int16_t form);

// Empty for a type that the driver does not list.
std::string_view TypeName(uint8_t type);

// The family in which a value of this type travels. An extended type is a number or a text.
constexpr uint8_t FamilyOf(uint8_t type) {
  if (type == kSerialType || type == kMoneyType) return FAMILY_NUMBER;
  return type >= kDateTimeType && type <= kTextType ? FAMILY_TEXT : ValueFamily(type);
}

int16_t IfxGetCapabilities(IfxConnection& connection, CapabilityBitmap& capabilities);
int16_t IfxGetTypeList(IfxConnection& connection, HostRef& types);
int16_t IfxGetTypeName(IfxConnection& connection, int16_t type, HostRef& name);
int16_t IfxMapType(IfxConnection& connection, int16_t type, uint8_t& mapped);

}  // namespace qx::informix
