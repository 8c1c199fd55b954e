// What a driver instance takes from the service drivers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "quarrix/host_services.h"
#include "quarrix/service_keys.h"
#include "quarrix/system_services.h"
#include "support/kit/host_module.h"

namespace qx::core {

// The system services driver and CHARSVC, bound for one instance.
class Services {
 public:
  explicit Services(const HostServices& host) : host_(host) {}
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;
  ~Services();

  // False if either module cannot be loaded, or a service is missing. The rest needs success.
  bool Bind(const char* module_name);

  uint16_t code_page() const { return code_page_; }

  // Gives nothing if the file cannot be opened, and after a read error what came before it.
  std::optional<std::string> ReadFile(const char* name);

  // Opens the configuration file, which then stays open. False for want of memory.
  bool OpenConfiguration(const char* base_name);
  IniObject* configuration() const { return configuration_; }

  // `flags` are INI_*.
  std::optional<std::string> ReadSetting(const char* key, uint16_t flags) const;
  uint16_t CountSettings(const char* key) const;

 private:
  bool Request();

  const HostServices& host_;
  HostModule module_;
  bool has_characters_ = false;
  IniObject* configuration_ = nullptr;

  uint16_t code_page_ = 0;
  SvcFileOpenFn* open_file_ = nullptr;
  SvcFileCloseFn* close_file_ = nullptr;
  SvcFileReadFn* read_file_ = nullptr;
  SvcIniOpenFn* open_ini_ = nullptr;
  SvcIniReadFn* read_ini_ = nullptr;
  SvcIniCloseFn* close_ini_ = nullptr;
};

}  // namespace qx::core
