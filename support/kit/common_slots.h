// What several drivers answer alike.
#pragma once

#include <cstdint>
#include <string_view>

#include "quarrix/driver.h"

namespace qx {

// NEGOTIATE_VERSION. A missing pair gives RC_BAD_ARGUMENT.
int16_t NegotiateVersion(DriverObject* driver, const VersionPair* lowest,
                         const VersionPair* highest, VersionPair* agreed) noexcept;

// BEGIN_SECOND_LIST of a driver that has none: the size is 0, and the list is not available.
int16_t NoSecondList(DriverObject* driver, const char* selector, const char* filter,
                     ListRecord* list) noexcept;

// Fills OPEN_DRIVER's error buffer with as much of `text` as fits before a NUL. A null buffer, or
// one without room for the NUL, is left alone.
void SetErrorText(char* buffer, int16_t size, std::string_view text) noexcept;

// A text argument that may be absent, which then reads as empty.
constexpr std::string_view TextOrEmpty(const char* text) { return text != nullptr ? text : ""; }

// The three forms in which GET_CATALOG_ATTRIBUTE answers.

inline ValueRecord ShortAttribute(int16_t number) {
  return {.value = {.short_integer = number}, .type = SHORT_INTEGER};
}

inline ValueRecord UShortAttribute(uint16_t number) {
  return {.value = {.ushort_integer = number}, .type = USHORT_INTEGER};
}

inline ValueRecord TextAttribute(BufferValue text) {
  return {.value = {.buffer = text}, .type = VARYING_LMBCS};
}

}  // namespace qx
