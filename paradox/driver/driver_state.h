// What an instance keeps from OPEN_DRIVER to CLOSE_DRIVER. Texts are in the system code page unless
// they are in a block for the host.
#pragma once

#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>

#include "paradox/driver/box_set.h"
#include "paradox/driver/code_pages.h"
#include "paradox/driver/database_state.h"
#include "paradox/driver/message_texts.h"
#include "support/kit/host_memory.h"

namespace qx::paradox {

struct LastError {
  HostBlock message;
  double time = 0;
  int16_t return_code = RC_OK;
  int16_t message_number = 0;
};

// How this instance has started the table engine, through which tables are shared between users.
struct EngineUse {
  std::pmr::string user;
  std::pmr::string network_directory;
  bool is_running = false;
};

struct PdxDriverState {
  explicit PdxDriverState(const HostServices& services) : host(services) {}

  Converter converter() const { return code_pages.system_converter(); }

  std::string LmbcsText(StartText text) const {
    return converter().ToLmbcs(messages.PdxGetText(text));
  }

  // With its point.
  std::string_view table_extension() const {
    constexpr size_t kLongestExtension = 4;
    return messages.PdxGetText(StartText::kTableExtension).substr(0, kLongestExtension);
  }

  const HostServices& host;
  HostResource memory{host};

  HostBox<VersionPair> version{host};
  HostBlock name{host};
  HostBlock vendor{host};
  int16_t long_text_width = 0;  // Of memo and binary columns.

  bool has_system_services = false;
  MessageTexts messages{&memory};
  CodePages code_pages{host, &memory};

  // What a database falls back on.
  std::pmr::string user{&memory};
  std::pmr::string password{&memory};
  std::pmr::string network_directory{&memory};

  EngineUse engine{std::pmr::string(&memory), std::pmr::string(&memory)};
  BoxSet<PdxDatabaseState> databases{&memory};

  LastError last_error{HostBlock(host)};
  uint32_t rows_processed = 0;  // Read or inserted since a cursor or a catalog scan last closed.
};

}  // namespace qx::paradox
