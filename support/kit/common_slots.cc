#include "support/kit/common_slots.h"

namespace qx {
namespace {

constexpr VersionPair kInterfaceVersion = {INTERFACE_MAJOR, INTERFACE_MINOR};
constexpr VersionPair kNoAgreement = {0, 0};

// The interface compares versions as signed words, so a huge one wraps around.
int16_t Rank(VersionPair version) {
  constexpr int kMinorsPerMajor = 100;
  return static_cast<int16_t>(version.major * kMinorsPerMajor + version.minor);
}

}  // namespace

int16_t NegotiateVersion(DriverObject* /*driver*/, const VersionPair* lowest,
                         const VersionPair* highest, VersionPair* agreed) noexcept {
  if (lowest == nullptr || highest == nullptr || agreed == nullptr) return RC_BAD_ARGUMENT;
  const int16_t ours = Rank(kInterfaceVersion);
  *agreed = Rank(*lowest) <= ours && ours <= Rank(*highest) ? kInterfaceVersion : kNoAgreement;
  return RC_OK;
}

int16_t NoSecondList(DriverObject* /*driver*/, const char* /*selector*/, const char* /*filter*/,
                     ListRecord* list) noexcept {
  return list != nullptr ? RC_LIST_NOT_AVAILABLE : 0;
}

void SetErrorText(char* buffer, int16_t size, std::string_view text) noexcept {
  if (buffer == nullptr || size <= 0) return;
  buffer[text.copy(buffer, size - 1)] = '\0';
}

}  // namespace qx
