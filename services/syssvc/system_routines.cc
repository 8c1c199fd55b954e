// What describes the system: its version, its errors, its environment and its clock.

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <iterator>

#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/environment.h"
#include "services/syssvc/routines.h"
#include "services/syssvc/service_table.h"
#include "support/numbers/now.h"

namespace qx::syssvc {
namespace {

constexpr uint16_t kEnhancedMode = 6;
constexpr SystemInfo kSystemInfo = {.windows_mode = kEnhancedMode, .dos_major = 5, .dos_minor = 0};
constexpr ServiceValue kSelectorStep = 8;

// The error numbers of the classic C library, whatever this system's own may be.
enum ErrorNumber : int16_t {
  kUnknown = -1,
  kNoError = 0,
  kNoEntry = 2,
  kInputOutput = 5,
  kListTooLong = 7,
  kBadFormat = 8,
  kBadFile = 9,
  kTryAgain = 11,
  kNoMemory = 12,
  kDenied = 13,
  kBusy = 16,
  kExists = 17,
  kCrossDevice = 18,
  kInvalid = 22,
  kTooManyFiles = 24,
  kNoSpace = 28,
};

// Each row holds for the DOS errors from its own up to the next row's.
struct ErrorRange {
  uint16_t first_dos_error;
  ErrorNumber number;
};

// The rows must stay in ascending order for the binary search in SvcMapDosError. The first row
// must stay at 0, so that every error has a row at or below it; the last row takes everything from
// 89 up.
constexpr ErrorRange kErrorRanges[] = {
    {0, kNoError},   {1, kInvalid},      {2, kNoEntry},      {4, kTooManyFiles}, {5, kDenied},
    {6, kBadFile},   {7, kNoMemory},     {10, kListTooLong}, {11, kBadFormat},   {12, kInvalid},
    {14, kUnknown},  {15, kNoEntry},     {16, kDenied},      {17, kCrossDevice}, {18, kNoEntry},
    {19, kDenied},   {37, kInvalid},     {52, kExists},      {53, kNoEntry},     {54, kBusy},
    {55, kNoEntry},  {56, kListTooLong}, {57, kInputOutput}, {58, kInvalid},     {61, kBusy},
    {62, kNoSpace},  {63, kNoEntry},     {65, kDenied},      {66, kInvalid},     {67, kNoEntry},
    {68, kTryAgain}, {70, kDenied},      {80, kExists},      {81, kInvalid},     {82, kDenied},
    {84, kTryAgain}, {85, kExists},      {86, kInvalid},     {87, kDenied},      {88, kInputOutput},
    {89, kUnknown},
};

}  // namespace

// SetService only replaces values, so the three keys must be in the table before this runs.
void SvcInitSystemInfo() {
  constexpr int kDefaultCodePage = 437;
  const int code_page = Guard(platform::SystemCodePage, kDefaultCodePage, kDefaultCodePage);
  // The cast compiles only while SystemInfo is trivially copyable and exactly four bytes long, so
  // a field added to it stops the build here.
  SetService(SVC_SYS_INFO, std::bit_cast<uint32_t>(kSystemInfo));
  // Going through an unsigned 16-bit type keeps a high code page positive: 65001 stays 65001 and
  // does not become -535.
  SetService(SVC_SYS_CODE_PAGE, static_cast<uint16_t>(code_page));
  SetService(SVC_SYS_SELECTOR_STEP, kSelectorStep);
}

int16_t SvcMapDosError(uint16_t error) {
  // Finds the first row that starts above the error, so the row before it is the one that holds.
  // For error 20 that is the row of 37, and the one before it, 19, gives kDenied. For 65535 it is
  // the end of the table, and the last row gives kUnknown.
  const auto* above =
      std::ranges::upper_bound(kErrorRanges, error, {}, &ErrorRange::first_dos_error);
  return std::prev(above)->number;
}

int16_t SvcGetEnv(const char* name, const char** value) {
  *value = Guard([&] { return platform::GetEnvironment(name); }, nullptr, nullptr);
  // `*value` is written in either case. Only a null pointer gives SVC_END; a pointer to an empty
  // text counts as found.
  return *value != nullptr ? int16_t{0} : SVC_END;
}

int16_t SvcDateTimeDigits(char* time_stamp) {
  WriteTimeStamp(platform::CurrentLocalTime(), TimeStampAt(time_stamp));
  return 0;
}

int16_t SvcDelay(uint32_t milliseconds) {
  platform::Sleep(std::chrono::milliseconds(milliseconds));
  return 0;
}

// Returns the address just past the last byte written, so that a caller can go on from there: 16
// bytes moved to `destination` give `destination` + 16. The two areas may overlap.
void* SvcHugeMove(void* destination, const void* source, uint32_t count) {
  if (count == 0) return destination;
  return static_cast<char*>(std::memmove(destination, source, count)) + count;
}

}  // namespace qx::syssvc
