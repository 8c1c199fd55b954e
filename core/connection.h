// DBCORE's state: one `Instance` for each OPEN_DRIVER, and one `CoreConnection` for its session and
// for each of its databases. All of it lives in the host's memory.
#pragma once

#include <cstdint>
#include <list>
#include <span>
#include <string_view>
#include <vector>

#include "core/catalog_cache.h"
#include "core/catalog_session.h"
#include "core/message_file.h"
#include "core/owned_text.h"
#include "core/services.h"
#include "core/status_map.h"
#include "core/text/converter.h"
#include "core/text/expansion.h"
#include "core/text/settings.h"
#include "core/text/template.h"
#include "core/text/value_text.h"
#include "quarrix/controller.h"
#include "quarrix/driver.h"
#include "support/kit/host_memory.h"
#include "support/kit/host_module.h"

namespace qx::core {

struct Instance;

// Has the controller do an operation on one of its objects, and returns the status.
inline int16_t Call(CtlRequest& object, int16_t operation) {
  return object.head.callback(operation, &object);
}

// A text of the controller's with its length; a negative length leaves it empty.
inline std::string_view Counted(const void* text, int length) {
  if (text == nullptr || length <= 0) return {};
  return {static_cast<const char*>(text), static_cast<size_t>(length)};
}

// What the controller has left in a request or a cursor. Inline, for a fetch asks once per column.
inline std::string_view ReplyOf(const CtlRequest& request) {
  return Counted(request.reply, request.reply_length);
}
inline std::string_view DataOf(const CtlRequest& cursor) {
  return Counted(cursor.cursor.data, cursor.cursor.data_length);
}

// The controller's session or database, with all that DBCORE keeps for it.
struct CoreConnection {
  // A session's. It has no template yet.
  explicit CoreConnection(Instance& of_instance);

  CoreConnection(const CoreConnection&) = delete;
  CoreConnection& operator=(const CoreConnection&) = delete;

  // The connection of a controller's object.
  static CoreConnection& Of(CtlRequest& object);

  // That of a host's object, whose block is the controller's. Null if it is not open, when the
  // block is 0 or the host's null value.
  static CoreConnection* OfBlock(const HostServices* host, uintptr_t block) {
    const bool is_none = block == 0 || (host != nullptr && block == host->null_ref);
    return is_none ? nullptr : &Of(*At<CtlRequest>(block));
  }

  // Makes `object` the one that this connection works and records its failures on.
  void Attach(CtlRequest& object);

  CtlErrorRecord& error() const { return request->connection.error; }

  // Records a failure, and returns its code.
  int16_t Fail(int16_t code, ErrorName name) const { return CoreSetError(error(), code, name); }

  // Makes the converter for a code page, or fails with kRcCharset and keeps the one it has.
  int16_t CoreSetCodePage(uint16_t code_page);

  // Loads a template for this connection alone. Answers null, or the name of the failure.
  ErrorName CoreLoadTemplate(const char* file_name);

  // The setting "OU", or else the session's.
  const char* DefaultOwner() const;

  // An expansion into `area` under this connection's template and settings.
  Expansion StartExpansion(std::span<char> area);

  // Keeps a text for the host in place of the one before. Gives the null value for want of memory.
  HostRef CoreSetLastText(std::string_view text);

  // The same for a text of the database's, which is converted. An empty one gives the null value
  // too.
  HostRef SetLastNativeText(std::string_view native);

  Instance& instance;
  const HostServices& host;
  HostRefs refs;
  CtlRequest* request = nullptr;

  CoreSettings settings;
  Template own_dialect;
  Template* dialect = &own_dialect;  // Or the session's.
  Converter converter;
  CoreMomentReader moments;  // For the date-times of fetched rows.
  OwnedText owner;           // OU
  OwnedText password;        // OA
  OwnedText last_text;
  OwnedText report;  // What the error record points to after a report.

  HostRef block = 0;  // A database's own, in the host's memory. The session's is its instance's.

  // A session has neither.
  CatalogCache cache;
  std::pmr::list<CoreCatalogSession> catalogs;
};

// What a session and its databases share. The members go in the opposite order of this one, which
// is that in which they depend on each other.
struct Instance {
  explicit Instance(HostServices& of_host) : host(of_host) {}

  HostServices& host;
  HostRef block = 0;  // Its own, in the host's memory.
  HostResource memory{host};
  Services services{host};
  MessageFile messages{&memory};
  HostModule controller;
  DosDate controller_date = 0;
  uint16_t lmbcs_group = 0;

  // For GET_DRIVER_INFO. The table has a reference to each name, and then all the code pages.
  OwnedText vendor;
  OwnedText name;
  HostArray<VersionPair> version{host};
  std::pmr::vector<OwnedText> charset_names{&memory};
  std::span<uint16_t> code_pages;
  HostBlock charset_table{host};

  int open_databases = 0;
  CoreConnection session{*this};
};

}  // namespace qx::core
