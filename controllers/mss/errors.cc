/*
 * Brings messages from DB-Library and the server, and the controller's own failures, into one
 * error record. A message's number is looked up in tables of ranges; the first message fixes the
 * status, and further server messages only add text. `capture_kind` links the functions: it says
 * whether the record holds a captured message and of which kind. MssSetError overwrites such a
 * message, while CapturedOr prefers it.
 */
#include "controllers/mss/errors.h"

#include <algorithm>
#include <span>

#include "controllers/framework/errors.h"

namespace qx::mss {
namespace {

// A run of message numbers with both ends included. The constructors are implicit so that the
// tables can mix single numbers with pairs: 220 stands for 220 to 220.
struct Numbers {
  constexpr Numbers(int32_t only) : first(only), last(only) {}
  constexpr Numbers(int32_t from, int32_t to) : first(from), last(to) {}

  int32_t first;
  int32_t last;
};

constexpr Numbers kOverflows[] = {220, 232, 234, {236, 238}, 240, 244,
                                  246, 248, 517, {519, 524}, 535};
constexpr Numbers kBadLengths[] = {214, 218};
constexpr Numbers kDenials[] = {165, 229, 230, 262, 268, 270};
constexpr Numbers kMissingTables[] = {263};
constexpr Numbers kBadColumns[] = {207, 209};
constexpr Numbers kBadNames[] = {239};
constexpr Numbers kBadStatements[] = {
    {101, 103}, {105, 111}, 113,        {115, 117}, {119, 124}, {126, 141}, {143, 156}, {158, 164},
    {166, 169}, {171, 176}, 178,        {182, 186}, {189, 191}, 201,        206,        208,
    {212, 213}, 217,        219,        221,        {223, 226}, 228,        231,        233,
    235,        {241, 243}, 245,        247,        249,        {251, 258}, 261,        {264, 265},
    267,        {272, 281}, {284, 288}, 301,        {303, 306}, 401,        {403, 404}, {408, 416},
    418,        {420, 422}, 501,        {509, 510}, {512, 513}, 515,        518,        {529, 530},
    {532, 533}, {602, 603}, 607,        610,        618};

struct NumbersOfStatus {
  int16_t status;
  std::span<const Numbers> numbers;
};

// No number is in two of these tables, so the order of the rows does not matter. A number added to
// a second table would get the status of the earlier row.
constexpr NumbersOfStatus kServerMessages[] = {
    {55, kOverflows},  {57, kBadLengths}, {65, kDenials},       {81, kMissingTables},
    {85, kBadColumns}, {88, kBadNames},   {80, kBadStatements},
};
constexpr int16_t kUnlistedStatus = 67;

// Library errors go through the same tables as server messages. For example, 237 lies in {236,
// 238} and gives 55, while 20009 is in no run and gives 67.
int16_t StatusOf(int32_t number) {
  const auto holds = [number](Numbers run) { return number >= run.first && number <= run.last; };
  for (const auto& [status, numbers] : kServerMessages) {
    if (std::ranges::any_of(numbers, holds)) return status;
  }
  return kUnlistedStatus;
}

}  // namespace

int16_t MssSetError(CtlErrorRecord& error, Failure failure, int32_t detail) {
  error.capture_kind = CTL_CAPTURE_NONE;
  return ctl::CtlSetError(error, failure.status, failure.key, detail);
}

int16_t CapturedOr(CtlErrorRecord& error, Failure failure) {
  const bool is_captured = error.capture_kind == CTL_CAPTURE_LIBRARY_ERROR ||
                           error.capture_kind == CTL_CAPTURE_SERVER_MESSAGES;
  // A captured status up to CTL_STATUS_END_OF_DATA does not count as a failure, so `failure`
  // replaces it.
  return is_captured && error.status > CTL_STATUS_END_OF_DATA ? error.status
                                                              : MssSetError(error, failure);
}

void MssCaptureMessage(CtlErrorRecord& error, int32_t number, std::string_view heading,
                       std::string_view text, int16_t kind) {
  const bool appends = kind == CTL_CAPTURE_SERVER_MESSAGES && error.capture_kind == kind;
  // Only a server message after server messages is appended. After a library error everything is
  // dropped, as is a library error that follows server messages.
  if (!appends && error.capture_kind != CTL_CAPTURE_NONE) return;
  error.capture_kind = kind;
  if (!appends) {
    ctl::CtlStampError(error);
    error.text = "";
    error.text_length = 0;
    error.status = StatusOf(number);
    error.native_number = static_cast<int16_t>(number);
    error.position = error.detail = 0;
  }
  // The stamp takes the front of the buffer and is not part of `text_length`, so it is added here.
  const int used = CTL_STAMP_LENGTH + error.text_length;
  if (used > error.buffer_size) return;

  const size_t room = error.buffer_size - used;
  text = text.substr(0, room);
  // The text goes before the heading. With room for 100 bytes and a text of 90, a heading of 20 is
  // left out whole; with a text of 80 it just fits.
  if (heading.size() > room - text.size()) heading = {};
  char* end = std::ranges::copy(text, std::ranges::copy(heading, error.buffer + used).out).out;
  // A text that fills the buffer has no terminator, so readers must go by `text_length`.
  if (end != error.buffer + error.buffer_size) *end = '\0';
  error.text = error.buffer + CTL_STAMP_LENGTH;
  error.text_length = static_cast<int16_t>(end - error.text);
}

}  // namespace qx::mss
