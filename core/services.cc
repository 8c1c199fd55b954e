#include "core/services.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/text/host_refs.h"
#include "quarrix/return_codes.h"
#include "support/lmbcs/client.h"

namespace qx::core {
namespace {

// A services driver must have all of these, although DBCORE calls only some.
constexpr std::array<ServiceKey, 19> kKeys = {SVC_HOST_SERVICES,
                                              SVC_HOST_ALLOC,
                                              SVC_HOST_FREE,
                                              SVC_HOST_NULL_HANDLE,
                                              SVC_HOST_HANDLE_ALLOC,
                                              SVC_HOST_HANDLE_FREE,
                                              SVC_HOST_HANDLE_LOCK,
                                              SVC_LOAD_MODULE,
                                              SVC_FREE_MODULE,
                                              SVC_SYS_CODE_PAGE,
                                              SVC_HUGE_MOVE,
                                              SVC_FILE_OPEN,
                                              SVC_FILE_CLOSE,
                                              SVC_FILE_SEEK,
                                              SVC_FILE_READ,
                                              SVC_INI_OPEN,
                                              SVC_INI_READ,
                                              SVC_INI_CLOSE,
                                              0};

constexpr uint16_t kSettingSize = 512;
constexpr uint16_t kBlockSize = 4096;

// Far more than any template or message file has. It keeps a wrong name from filling the memory.
constexpr size_t kMostFileBytes = size_t{1} << 22;

}  // namespace

Services::~Services() {
  if (configuration_ != nullptr) close_ini_(configuration_, &host_);
  if (has_characters_) LmbReleaseCharService(host_);
}

bool Services::Bind(const char* module_name) {
  module_ = HostModule::Load(host_, module_name);
  has_characters_ = Request() && LmbBindCharService(host_) == RC_OK;
  return has_characters_;
}

bool Services::Request() {
  auto* request = module_.entry<SvcRequestFn*>();
  std::array keys = kKeys;
  std::array<ServiceValue, kKeys.size()> values{};
  values.fill(SERVICE_ABSENT);
  values.front() = RefOf(&host_);
  if (request == nullptr || request(keys.data(), values.data(), SERVICE_ABSENT) != 0) return false;

  const auto value_of = [&](ServiceKey key) {
    return values[std::ranges::find(kKeys, key) - kKeys.begin()];
  };
  code_page_ = static_cast<uint16_t>(value_of(SVC_SYS_CODE_PAGE));
  open_file_ = At<SvcFileOpenFn>(value_of(SVC_FILE_OPEN));
  close_file_ = At<SvcFileCloseFn>(value_of(SVC_FILE_CLOSE));
  read_file_ = At<SvcFileReadFn>(value_of(SVC_FILE_READ));
  open_ini_ = At<SvcIniOpenFn>(value_of(SVC_INI_OPEN));
  read_ini_ = At<SvcIniReadFn>(value_of(SVC_INI_READ));
  close_ini_ = At<SvcIniCloseFn>(value_of(SVC_INI_CLOSE));
  return true;
}

std::optional<std::string> Services::ReadFile(const char* name) {
  // The driver searches beside the host that asked it last, which by now may be another.
  SvcFileHandle file = 0;
  if (!Request() || open_file_(name, OPEN_READ | OPEN_DENY_NONE, &file) != 0) return std::nullopt;
  const auto close = [this](const SvcFileHandle* handle) { close_file_(*handle); };
  const std::unique_ptr<SvcFileHandle, decltype(close)> closer(&file, close);

  std::string contents;
  std::array<char, kBlockSize> block{};
  uint16_t count = 0;
  while (contents.size() < kMostFileBytes &&
         read_file_(file, block.data(), kBlockSize, &count) == 0 && count > 0) {
    contents.append(block.data(), count);
  }
  return contents;
}

bool Services::OpenConfiguration(const char* base_name) {
  configuration_ = open_ini_(base_name, &host_);
  return configuration_ != nullptr;
}

std::optional<std::string> Services::ReadSetting(const char* key, uint16_t flags) const {
  std::array<char, kSettingSize> value{};
  uint16_t length = 0;
  if (read_ini_(configuration_, key, flags, value.data(), kSettingSize, &length) != 0) {
    return std::nullopt;
  }
  return value.data();
}

uint16_t Services::CountSettings(const char* key) const {
  std::array<char, kSettingSize> unused{};
  uint16_t count = 0;
  read_ini_(configuration_, key, INI_COUNT_KEYS, unused.data(), kSettingSize, &count);
  return count;
}

}  // namespace qx::core
