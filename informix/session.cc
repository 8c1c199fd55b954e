/*
 * Keeps one driver instance: it checks the host, loads the character sets and messages, and holds
 * the last error until the host asks for it. IfxOpenDriver builds the session in a host block and
 * stores its handle in the driver object, where SessionOf finds it again. IfxSetError turns a
 * Failure into message text in the host's character set, and IfxGetLastError hands that out.
 * IfxCloseDriver refuses while a database or a list is open.
 */
#include "informix/session.h"

#include <algorithm>
#include <array>
#include <utility>

#include "informix/connection.h"
#include "standins/esql/esql.h"
#include "support/kit/common_slots.h"
#include "support/messages/message_file.h"
#include "support/messages/search.h"
#include "support/numbers/number_text.h"

namespace qx::informix {
namespace {

constexpr int16_t kMaxMessageLength = 256;
// Twice the longest message plus a NUL, 513 bytes, as the text may grow when it is converted to
// LMBCS.
constexpr size_t kMessageSize = 2 * kMaxMessageLength + 1;

// The position in this list is the value of `host_product`, so entries must not be reordered.
// Position 0 also stands for a product that is not listed.
constexpr std::string_view kHostProducts[] = {"",
                                              "TestApp",
                                              "CVXW Release 1.00.00",
                                              "CVX RELEASE 3.1",
                                              "KELVO DESKTOP RELEASE 1.0",
                                              "CVX RELEASE 3.0*",
                                              "Calvix for Macintosh Release 1.00"};

int16_t HostProductOf(const HostServices& host) {
  const auto* found = std::ranges::find(kHostProducts, TextOrEmpty(host.product_name));
  return static_cast<int16_t>(found == std::end(kHostProducts) ? 0 : found - kHostProducts);
}

bool IsAccepted(const HostServices& host) {
  return host.memory_mode == MEMORY_MODE_FIXED ||
         (host.memory_mode == MEMORY_MODE_HANDLE &&
          (host.memory_version == 0 || host.memory_version >= MEMORY_VERSION_OLDEST));
}

// Checking every number once at load time means that each message is present and within the length
// limit whenever it is composed later.
bool HasEveryMessage(std::string_view block) {
  for (size_t number = 0; number <= kLastMessage; ++number) {
    const std::optional<std::string_view> text = BlockText(block, number);
    if (!text || text->size() > kMaxMessageLength) return false;
  }
  return true;
}

}  // namespace

IfxSession::IfxSession(const HostServices& services, int16_t open_mode)
    : host(services),
      mode(open_mode),
      host_product(HostProductOf(host)),
      charsets(host),
      message_(host, kMessageSize),
      vendor_(HostBlock::CopyText(host, "Kelvo Development Corp")),
      product_(HostBlock::CopyText(host, "Informix OnLine/SE")),
      version_(host, 1, kDriverVersion),
      message_block_(host) {}

bool IfxSession::IfxLoadMessageFile() {
  const auto path = FindMessageFile("IFXDRV", MessageSearch::kFirstThatOpens);
  const auto file = path ? MessageFile::Read(*path, MessageLayout::kBlock) : std::nullopt;
  const auto block = file ? file->Block() : std::nullopt;
  if (!block || !HasEveryMessage(*block)) return false;
  message_block_ = HostBlock::TryCopyText(host, *block);
  return static_cast<bool>(message_block_);
}

int16_t IfxSession::IfxSetError(const Failure& failure) {
  status_ = failure.status;
  code_ = failure.code;
  std::string text = IfxComposeMessage(failure.status);
  const size_t place = text.find('%');
  // The placeholder is two characters long and is filled only if the sum stays under 256: a text
  // of 200 with a context of 60 keeps its placeholder.
  if (place != std::string::npos && text.size() + failure.context.size() < kMaxMessageLength) {
    text.replace(place, 2, failure.context);
  }
  if (!charsets.first().IfxNativeToLmbcs(text, {message_.begin(), message_.end()})) {
    // If the text cannot be converted, this code replaces the failure's own, also as the slot's
    // answer.
    code_ = RC_COMMUNICATION;
  }
  return code_;
}

int16_t IfxSession::IfxGetDriverInfo(DriverInfo& info) const {
  info = {.vendor = vendor_.ref(),
          .name = product_.ref(),
          .version = version_.ref(),
          .reserved = host.null_ref,
          .charsets = charsets.names(),
          .charset_count = charsets.count(),
          .lmbcs_group = kLmbcsGroup};
  return RC_OK;
}

int16_t IfxSession::IfxGetLastError(DatabaseObject* /*roll_back*/, ErrorRecord& error) {
  error.time = 0;
  // Reading the error clears the status and the code, so a second call reports 0 and RC_OK. The
  // message text stays until the next failure.
  error.driver_code = std::exchange(status_, 0);
  error.message_number = 0;
  error.message_high = 0;
  error.row_count = 0;
  error.position = -1;
  error.message = message_.ref();
  error.return_code = std::exchange(code_, RC_OK);
  return RC_OK;
}

std::string IfxSession::Message(size_t number) const {
  const std::string_view block(message_block_.data<char>(), message_block_.size());
  return std::string(BlockText(block, number).value_or(""));
}

std::string IfxSession::IfxComposeMessage(int32_t status) const {
  // Statuses from 0 up number the driver's own messages, and one past the last gets message 0.
  // Negative ones are the library's and are looked up there.
  if (status >= 0) return Message(status <= kLastMessage ? status : 0);
  std::array<char, kMaxMessageLength + 1> buffer = {};
  if (WRGETMSG(static_cast<int16_t>(status), buffer.data(), kMaxMessageLength) < 0) {
    // The library has no text for this number, so the message gives the number itself, followed by
    // a fixed explanation.
    return NumIntegerToText(status, NumParseIntegerFormat(">6S")).c_str() +
           Message(kUnexplainedNumber);
  }
  const std::string text = buffer.data();
  const size_t line_break = text.rfind('\n');
  // Cuts the text at its last line break. Without one, `rfind` gives npos and the whole text is
  // kept; a break at position 0 is kept too, as cutting there would leave nothing.
  return line_break == 0 ? text : text.substr(0, line_break);
}

IfxSession* SessionOf(const DriverObject& driver) {
  return HostMemory(*driver.host).Lock<IfxSession>(driver.block);
}

int16_t IfxOpenDriver(DriverObject& driver, const char* /*selector*/, const char* /*server*/,
                      const char* /*user*/, const char* /*password*/, int16_t mode,
                      const char* /*setup*/, char* error_text, int16_t error_size) {
  SetErrorText(error_text, error_size, "");
  if (driver.host == nullptr || !IsAccepted(*driver.host)) return RC_HOST_MISMATCH;
  auto session = HostBox<IfxSession>::Make(*driver.host, *driver.host, mode);
  // On this return the box still owns the session and frees it, and the driver object gets no
  // block.
  if (!session->charsets.IfxLoadCharsets()) return RC_BAD_ARGUMENT;
  const bool has_messages = session->IfxLoadMessageFile();
  // Released before the messages are judged, so that after RC_MESSAGE_FILE the driver has a
  // session, which IfxCloseDriver must free.
  driver.block = session.Release();
  if (has_messages) return RC_OK;
  SetErrorText(error_text, error_size, "Driver resource file could not be opened");
  return RC_MESSAGE_FILE;
}

int16_t IfxCloseDriver(DriverObject& driver) {
  IfxSession* session = SessionOf(driver);
  if (session == nullptr) return RC_NO_HANDLE;
  if (session->has_database) return session->IfxSetError({kGeneric, RC_DATABASES_OPEN});
  if (session->open_lists > 0) return session->IfxSetError({kGeneric, RC_LISTS_OPEN});
  // Reached only with no database and no list open. The library is shut down before the session's
  // block goes.
  IfxEsqlExit();
  HostBox<IfxSession>::Take(*driver.host, driver.block);
  return RC_OK;
}

}  // namespace qx::informix
