// Opening and closing an instance, and what it tells of itself.

#include <algorithm>
#include <optional>
#include <string>

#include "paradox/driver/block_kinds.h"
#include "paradox/driver/slots.h"
#include "paradox/driver/system_services.h"
#include "support/kit/common_slots.h"

namespace qx::paradox {
namespace {

struct HostProduct {
  std::string_view name;
  int16_t long_text_width;
};

constexpr HostProduct kHostProductTable[] = {
    {"CVXW Release 1.00.00", 511},
    {"CVXW Release 4.00.00", 511},
    {"CVXW Release 4.01.00", 511},
    {"CVX RELEASE 3.1", 511},
    {"CVX RELEASE 3.2", 511},
    {"KELVO DESKTOP RELEASE 1.0", 511},
    {"", 0},
};
constexpr int16_t kLongTextWidthOfOtherHosts = 32700;

int16_t LongTextWidthOf(const HostServices& host) {
  const auto* product =
      std::ranges::find(kHostProductTable, TextOrEmpty(host.product_name), &HostProduct::name);
  return product != std::end(kHostProductTable) ? product->long_text_width
                                                : kLongTextWidthOfOtherHosts;
}

bool AcceptsMemoryOf(const HostServices& host) {
  return host.memory_mode != MEMORY_MODE_FOREIGN &&
         (host.memory_version == 0 || host.memory_version >= MEMORY_VERSION_OLDEST);
}

// Why OPEN_DRIVER fails. The message file may not be there yet, so the texts are plain ones.
struct Refusal {
  int16_t code;
  std::string text;  // Empty if nothing is to be said.
};

Refusal RefusalOf(const PdxStatusFrame& frame, std::string text) {
  return {PdxLookupReturnCode(frame.status()), std::move(text)};
}

std::optional<Refusal> BindServices(PdxStatusFrame& frame, PdxDriverState& driver) {
  frame.Attempt([&] { driver.has_system_services = PdxBindSystemServices(frame); });
  if (!frame.ok()) return RefusalOf(frame, frame.text());

  // A message file that cannot be loaded, for want of memory too, says nothing: it has no texts.
  const bool has_messages = frame.Attempt([&] { driver.messages.PdxLoadMessageFile(); });
  if (!has_messages || !driver.messages.is_loaded()) return Refusal{RC_MESSAGE_FILE, ""};

  if (!frame.Attempt([&] { driver.code_pages.PdxInitCodePages(frame); })) {
    return RefusalOf(frame, "Error in charsets_init");
  }
  return std::nullopt;
}

void TakeCredentials(PdxStatusFrame& frame, PdxDriverState& driver, const char* user,
                     const char* password, const char* setup) {
  const std::optional<Credentials> given =
      ConvertCredentials(frame, driver.converter(), user, password, setup);
  if (!given) return;
  driver.user = given->user.empty() ? kModuleName : given->user;
  driver.password = given->password;
  driver.network_directory = given->network_directory;
}

// Whatever has been made when this fails is left for ReleaseInstance.
std::optional<Refusal> BuildInstance(PdxStatusFrame& frame, const char* user, const char* password,
                                     const char* setup) {
  const HostServices& host = frame.host();
  if (!AcceptsMemoryOf(host)) return Refusal{RC_HOST_MISMATCH, "Bad Memory Manager"};
  if (!frame.Attempt(
          [&] { frame.object().block = HostBox<PdxDriverState>::Make(host, host).Release(); })) {
    return RefusalOf(frame, "Driver out of Memory (DriverState)");
  }
  PdxDriverState& driver = *frame.driver();
  if (!frame.Attempt([&] {
        driver.version = HostBox<VersionPair>::MakeOfKind(host, kTextKind, kDriverVersion);
      })) {
    return RefusalOf(frame, "Driver out of Memory (version)");
  }
  driver.long_text_width = LongTextWidthOf(host);
  if (std::optional<Refusal> refusal = BindServices(frame, driver)) return refusal;

  const bool has_names = frame.Attempt([&] {
    driver.name = HostBlock::CopyText(host, driver.LmbcsText(StartText::kDriverName), kTextKind);
    driver.vendor = HostBlock::CopyText(host, driver.LmbcsText(StartText::kVendor), kTextKind);
  });
  if (!has_names) return RefusalOf(frame, "Error getting drname, mfr");

  if (frame.Attempt([&] { TakeCredentials(frame, driver, user, password, setup); })) {
    return std::nullopt;
  }
  const bool is_password = frame.status() == PdxStatus::kBadPassword;
  return RefusalOf(
      frame, is_password ? "Error in setting password" : "Error in setting the network directory");
}

// Goes on whatever fails, and gives the return code of the first failure.
int16_t ReleaseInstance(PdxStatusFrame& frame, PdxDriverState& driver) {
  while (!driver.databases.empty()) {
    frame.Attempt([&] { CloseDatabaseState(frame, driver, driver.databases.begin()->ref()); });
  }
  frame.Release(driver.name);
  frame.Release(driver.vendor);
  driver.code_pages.PdxFreeCodePages(frame);
  if (driver.has_system_services) frame.Attempt([&] { PdxReleaseSystemServices(frame); });
  frame.Release(driver.version);
  frame.Release(HostBox<PdxDriverState>::Take(frame.host(), frame.object().block));
  return PdxLookupReturnCode(frame.status());
}

}  // namespace

int16_t OpenDriver(DriverObject& object, const char* /*selector*/, const char* /*server*/,
                   const char* user, const char* password, int16_t /*mode*/, const char* setup,
                   char* error_text, int16_t error_size) {
  object.ops = &Slots().driver;
  object.block = object.host->null_ref;
  PdxStatusFrame frame(object);
  const std::optional<Refusal> refusal = BuildInstance(frame, user, password, setup);
  if (!refusal) return RC_OK;

  if (PdxDriverState* driver = frame.driver()) ReleaseInstance(frame, *driver);
  SetErrorText(error_text, error_size,
               refusal->text.empty() ? "" : std::string(kModuleName) + ": " + refusal->text);
  return refusal->code;
}

int16_t CloseDriver(DriverObject& object) {
  PdxStatusFrame frame(object);
  PdxDriverState* driver = frame.driver();
  return driver != nullptr ? ReleaseInstance(frame, *driver) : RC_NOT_SUPPORTED;
}

bool GetDriverInfo(DriverCall& call, DriverInfo& info) {
  const PdxDriverState& driver = call.driver;
  info = {.vendor = driver.vendor.ref(),
          .name = driver.name.ref(),
          .version = driver.version.ref(),
          .reserved = driver.host.null_ref,
          .charsets = driver.code_pages.names().ref(),
          .charset_count = static_cast<int16_t>(driver.code_pages.names().size()),
          .lmbcs_group = driver.host.lmbcs_group};
  return true;
}

bool GetLastError(DriverCall& call, DatabaseObject* /*roll_back*/, ErrorRecord& error) {
  const LastError& last = call.driver.last_error;
  error = {.time = last.time,
           .driver_code = last.return_code,
           .message_number = last.message_number,
           .row_count = static_cast<int32_t>(call.driver.rows_processed),
           .message = last.message.ref(),
           .return_code = last.return_code};
  return true;
}

}  // namespace qx::paradox
