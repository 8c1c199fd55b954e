#include "controllers/eedm/errors.h"

#include <algorithm>
#include <initializer_list>

#include "controllers/framework/errors.h"

namespace qx::eedm {
namespace {

struct CodesOfStatus {
  int16_t status;
  std::initializer_list<int16_t> codes;
};

const CodesOfStatus kSqlCodes[] = {
    {CTL_STATUS_OK, {-1063, -1064}},
    {CTL_STATUS_END_OF_DATA, {1014, 1057}},
    {4, {551}},
    {8, {-911}},
    {kStatusUnknownDatabase, {-1001, -1002, -1012, -1013, -1016, -1017, -1018, -1019, -1021}},
    {kStatusLogIn, {-1000, -1005}},
    {kStatusNodeLogIn, {-1003, -1007}},
    {19, {-1, -2}},
    {22, {-992}},
    {34, {-930, -1004}},
    {37, {-1006, -1022}},
    {39, {-984}},
    {kStatusCannotConvert, {-301, -303, -408}},
    {53, {-970}},
    {kStatusDoesNotFit, {-302, -410}},
    {56, {-405}},
    {60, {-305, -309, -407}},
    {62, {-161}},
    {65, {-511, -1046, -1048}},
    {CTL_STATUS_BAD_OBJECT, {-304, -311, -312, -313, -514, -516, -517, -518}},
    {80, {-409}},
    {kStatusNoColumn, {-206}},
};

int16_t StatusOf(int16_t code) {
  for (const auto& [status, codes] : kSqlCodes) {
    if (std::ranges::count(codes, code) != 0) return status;
  }
  return kStatusFailed;
}

}  // namespace

int16_t EedmSetError(CtlRequest& object, int16_t status, const char* key) {
  return ctl::CtlSetError(ctl::CtlErrorOf(object), status, key);
}

int16_t EedmSetSqlError(CtlRequest& object, const Sqlca& sqlca, int32_t detail) {
  if (sqlca.code == 0) return CTL_STATUS_OK;
  if (sqlca.code == SQLCODE_NO_ROW) return CTL_STATUS_END_OF_DATA;

  CtlErrorRecord& error = ctl::CtlErrorOf(object);
  error.native_number = static_cast<int16_t>(sqlca.code);
  error.status = StatusOf(error.native_number);
  error.capture_kind = CTL_CAPTURE_NONE;
  error.position = 0;
  error.detail = detail;
  ctl::CtlStampError(error);

  constexpr int kLineEnd = 2;
  char* text = error.buffer + CTL_STAMP_LENGTH;
  const int length =
      RqMessageText(error.buffer_size - CTL_STAMP_LENGTH, RQ_UNBROKEN_LINE, &sqlca, text);
  error.text = text;
  error.text_length = static_cast<int16_t>(std::max(length - kLineEnd, 0));
  text[error.text_length] = '\0';
  return error.status;
}

}  // namespace qx::eedm
