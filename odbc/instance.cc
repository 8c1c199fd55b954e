/*
 * Opens, describes and closes driver instances, which live in host memory and share one ODBC
 * environment. Opening builds the instance, joins the environment and only then stores the block
 * in the driver object, where InstanceOf finds it. Closing is refused while a database or a list
 * is open; otherwise it destroys the instance, and the last one to leave frees the environment.
 */
#include "odbc/instance.h"

#include <algorithm>
#include <string>

#include "odbc/memory.h"
#include "platform/ascii.h"
#include "platform/lmbcs.h"
#include "support/kit/common_slots.h"

namespace qx::odbc {
namespace {

struct HostProduct {
  std::string_view name;
  size_t width_limit;
};

// The first row stands for every host that is not listed.
constexpr HostProduct HostProductTable[] = {
    {"", 511},
    {"TestApp", 511},
    {"CVXW Release 1.00.00", 511},
    {"CVX RELEASE 3.1", 511},
    {"KELVO DESKTOP RELEASE 1.0", 511},
    {"KELVO_NOTEBOOK", 32700},
    {"Kelvo Memora Release 3.0", 32700},
};

// The one ODBC environment of the module, which lives while any instance is open.
SQLHENV shared_environment = SQL_NULL_HENV;
// The environment is allocated when this leaves 0 and freed when it returns there.
int environment_users = 0;

// The name must match exactly, case included: "KELVO_NOTEBOOK" gives row 5 and a limit of 32700,
// an unlisted name row 0 and 511. The generator receives this number too, so the order of the rows
// matters beyond this table.
int16_t FindHostProduct(const HostServices& host) {
  const HostProduct* row =
      std::ranges::find(HostProductTable, TextOrEmpty(host.product_name), &HostProduct::name);
  return static_cast<int16_t>(row != std::end(HostProductTable) ? row - HostProductTable : 0);
}

// The value of "keyword=value" in lower case, or empty. Only the first mention of the keyword
// counts, and only at the start of a word.
std::string OdbFindOpenKeyword(std::string_view open_string, std::string_view keyword) {
  // Only the open string is lowered, so `keyword` must already be in lower case.
  const std::string text = AsciiLower(open_string);
  const size_t position = text.find(keyword);
  if (position == std::string::npos || (position > 0 && text[position - 1] != ' ')) return "";
  // Steps over the keyword and its "=": in "DRIVER=ABC.DLL x=1", "driver" starts at 0 and its
  // value at 7, which gives "abc.dll". The bound keeps substr in range if the string ends with the
  // keyword.
  const size_t start = std::min(position + keyword.size() + 1, text.size());
  return text.substr(start, text.find(' ', start) - start);
}

// The list is an array of one reference, to the block of `charset`, so both must live equally
// long.
bool OdbBuildCharsetList(OdbDriverInstance& instance) {
  instance.charset_list = HostBlock::TryAllocate(instance.host, sizeof(HostRef), kBlockKind);
  if (!instance.charset_list) return false;
  *instance.charset_list.data<HostRef>() = instance.charset.ref();
  return true;
}

// SQLAllocEnv, unlike its successor, asks the manager for the types and states of ODBC 2.
bool JoinEnvironment(OdbDriverInstance& instance) {
  // A failure leaves the count at 0, so the next open tries again.
  if (environment_users == 0 && instance.Map(SQLAllocEnv(&shared_environment)) != RC_OK) {
    return false;
  }
  ++environment_users;
  instance.environment = shared_environment;
  return true;
}

int16_t LeaveEnvironment(OdbDriverInstance& instance) {
  return --environment_users == 0 ? instance.Map(SQLFreeEnv(instance.environment)) : RC_OK;
}

}  // namespace

// Leaves `charset_list` empty and `environment` null; OdbOpenDriver must fill both before the
// instance is handed out.
OdbDriverInstance::OdbDriverInstance(const HostServices& services, std::string_view open_string)
    : host(services),
      host_product(FindHostProduct(services)),
      error(services),
      bound_driver(OdbHostCopy(services, OdbFindOpenKeyword(open_string, "driver"))),
      vendor(OdbHostCopy(services, "Kelvo")),
      name(OdbHostCopy(services, "ODBC")),
      version(services, 1, kDriverVersion, kBlockKind),
      charset(OdbHostCopy(services, "ANSI")),
      charset_list(services) {}

size_t OdbDriverInstance::width_limit() const { return HostProductTable[host_product].width_limit; }

int16_t OdbOpenDriver(DriverObject& driver, const char* /*selector*/, const char* /*server*/,
                      const char* /*user*/, const char* /*password*/, int16_t /*mode*/,
                      const char* open_string) {
  const HostServices& host = *driver.host;
  if (host.memory_mode != MEMORY_MODE_FIXED) return RC_HOST_MISMATCH;
  // Cleared first, so that after a failed open InstanceOf finds nothing and a close gives
  // RC_NOT_CONNECTED.
  driver.block = host.null_ref;
  auto instance = MakeInHost<OdbDriverInstance>(host, host, TextOrEmpty(open_string));
  // Joining comes last: a failure after it would leave the environment counted for an instance
  // that is gone.
  if (!OdbBuildCharsetList(*instance) || !JoinEnvironment(*instance)) return RC_GENERAL_FAILURE;
  driver.block = instance.Release();
  return RC_OK;
}

int16_t OdbCloseDriver(DriverObject& driver) {
  OdbDriverInstance* instance = InstanceOf(driver);
  if (instance == nullptr) return RC_NOT_CONNECTED;
  if (instance->open_databases > 0) {
    return instance->error.OdbSetError(RC_DATABASES_OPEN,
                                       "A database of the driver is still open.");
  }
  if (instance->open_lists > 0) {
    return instance->error.OdbSetError(RC_LISTS_OPEN, "A list of databases is still open.");
  }
  // The box lives until the end of this statement, so the instance is still there while the
  // environment is left. An error recorded in it goes with it, and only the return code remains.
  return LeaveEnvironment(*HostBox<OdbDriverInstance>::Take(*driver.host, driver.block));
}

// The references stay the instance's own and hold until it is closed.
int16_t OdbGetDriverInfo(OdbDriverInstance& instance, DriverInfo* info) {
  if (info == nullptr) return RC_BAD_ARGUMENT;
  *info = {.vendor = instance.vendor.ref(),
           .name = instance.name.ref(),
           .version = instance.version.ref(),
           .reserved = instance.host.null_ref,
           .charsets = instance.charset_list.ref(),
           .charset_count = 1,
           .lmbcs_group = platform::kGroupCp850};
  return RC_OK;
}

// Reading does not clear the record, so a second call gives the same error.
int16_t OdbGetLastError(OdbDriverInstance& instance, DatabaseObject* /*roll_back*/,
                        ErrorRecord* record) {
  if (record == nullptr) return RC_BAD_ARGUMENT;
  *record = instance.error.Report();
  return RC_OK;
}

}  // namespace qx::odbc
