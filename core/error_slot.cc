// GET_LAST_ERROR.

#include <array>
#include <optional>
#include <span>
#include <string>

#include "core/column_values.h"
#include "core/runner.h"
#include "core/setup.h"
#include "core/slots.h"
#include "core/text/pattern_numbers.h"

namespace qx::core {
namespace {

constexpr size_t kMessageSize = 510;

// The slots serve here as plain numbered places for the message's pattern. Their names say nothing
// about what is put in them.
PatternCall VersionArguments(const CoreConnection& connection) {
  PatternCall call;
  call[kTableSlot] = Number(DateNumber(connection.dialect->date()));
  call[kColumnsSlot] = Number(DateNumber(kCoreDate));
  call[kValuesSlot] = Number(connection.error().capture_kind);
  call[kConditionSlot] = Number(DateNumber(connection.instance.controller_date));
  call[kExtraSlot] = NameSlot(connection.host.product_name);
  return call;
}

PatternCall CacheArguments(const CoreConnection& connection) {
  const std::optional<CatalogCache::Stats> stats = connection.cache.CoreCacheStats();
  PatternCall call;
  // The test slot tells the pattern whether there are statistics. Without them the other slots
  // stay as they were made.
  call[kTestSlot] = Always(stats.has_value());
  if (stats) {
    call[kTableSlot] = Number(stats->tables);
    call[kColumnsSlot] = Number(stats->columns);
    call[kValuesSlot] = Number(stats->lookups);
    call[kExtraSlot] = Number(stats->hits);
  }
  return call;
}

// A message is a pattern too, but none of the database's conventions hold for it. One that is wrong
// or too long is shown as far as it gets.
std::string MessageFor(const CoreConnection& connection, std::string_view key) {
  std::string pattern(connection.instance.messages.CoreMessageLookup(key));
  // A key with no entry is its own message.
  if (pattern.empty()) return std::string(key);
  PatternCall call =
      key == name::kCacheReport ? CacheArguments(connection) : VersionArguments(connection);

  Template plain;
  CoreSettings settings;
  const Converter none;
  std::array<char, kMessageSize> area{};
  Expansion expansion = {plain, settings, none, Output(area)};
  CoreExpandPattern(expansion, pattern, call);
  return std::string(expansion.out.text());
}

// The sign of text_length says what the record holds: above zero native text of that length, below
// zero a key or a finished text, and zero no failure at all.
HostRef TakeMessage(CoreConnection& connection) {
  CtlErrorRecord& error = connection.error();
  if (error.text_length > 0) {
    return connection.SetLastNativeText({error.text, static_cast<size_t>(error.text_length)});
  }
  if (error.text_length == 0) {
    // With nothing recorded the default message is used. The status is reset too, so that an old
    // kReportStatus does not make the key pass for finished text below.
    error.text = name::kDefaultError;
    error.status = CTL_STATUS_OK;
  }
  error.text_length = 0;
  const std::string_view key = TextOrEmpty(error.text);
  // With this status the text is already meant for the user and is not looked up.
  if (error.status == kReportStatus) return connection.CoreSetLastText(key);
  return connection.CoreSetLastText(MessageFor(connection, key));
}

// The record's second detail is 32 bits wide in DBCORE.
void SetSecondDetail(ErrorRecord& record, int32_t detail) {
  // A detail of 70000 is split into 4464 in the low half and 1 in the high half.
  record.message_number = static_cast<int16_t>(detail);
  record.message_high = static_cast<int16_t>(detail >> 16);
}

int16_t ReportColumn(const CoreConnection& connection, ErrorRecord& record) {
  const std::span<const ColumnDescriptor> columns = DescriptorsOf(connection.refs, *record.columns);
  if (record.column_index < 0 || record.column_index >= std::ssize(columns)) {
    return RC_BAD_ARGUMENT;
  }
  const ColumnDescriptor& column = columns[record.column_index];
  // Only a positive status means that the value's buffer describes a failure. Otherwise the
  // message is the null reference and the lengths are zero.
  const BufferValue failure =
      column.status > 0 ? column.value.buffer : BufferValue{.ref = connection.refs.null()};
  record.message = failure.ref;
  record.driver_code = failure.length;
  SetSecondDetail(record, failure.size);
  record.row_count = 0;
  record.position = 0;
  record.return_code = column.status;
  return RC_OK;
}

int16_t GetLastError(CoreConnection& asked, DatabaseObject* roll_back, ErrorRecord& record) {
  CoreConnection* rolled_back =
      roll_back != nullptr ? CoreConnection::OfBlock(&asked.host, roll_back->block) : nullptr;
  // The rollback runs before any error is read, so what is reported below is the state of the
  // record after it.
  if (rolled_back != nullptr) CoreRunPatternRow(*rolled_back, pattern::kRollBack);
  if (record.columns != nullptr) return ReportColumn(asked, record);

  CoreConnection& connection = rolled_back != nullptr ? *rolled_back : asked;
  CtlErrorRecord& error = connection.error();
  // Has to come before CodeOf, because it may change the status that the record holds.
  record.message = TakeMessage(connection);
  record.driver_code = error.native_number;
  SetSecondDetail(record, error.capture_kind);
  record.row_count = error.detail;
  record.position = error.position;
  record.return_code = CodeOf(error);
  // A stamp that cannot be read as a date and time gives 0.
  record.time = CoreDigitsToDateTime({error.stamp, error.stamp_length}).value_or(0);
  // The message is dropped once it is reported, so asking again gives the default one. It is kept
  // only after a rollback on a connection with hold_message set.
  if (rolled_back == nullptr || !connection.settings.hold_message) error.text_length = 0;
  return RC_OK;
}

}  // namespace

void AddErrorSlot(DriverOpTable& slots) { slots.GET_LAST_ERROR = kOnConnection<GetLastError>; }

}  // namespace qx::core
