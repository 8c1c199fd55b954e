// OPEN_DATABASE and CLOSE_DATABASE.

#include <string>
#include <utility>

#include "core/runner.h"
#include "core/setup.h"
#include "core/slots.h"
#include "core/text/pattern_numbers.h"

namespace qx::core {
namespace {

constexpr size_t kLongestTemplateName = 79;

// A status with none of these bits comes with a reply.
constexpr int16_t kStatusBitsWithoutReply = 0x70;

// The controller asks to be called again, with its reply as the option text.
constexpr int16_t kStatusOpenAgain = 6;
constexpr int kMostAttempts = 16;

// Opens one database. Until that has succeeded, its connection works on the session's request.
class DatabaseOpener {
 public:
  DatabaseOpener(CoreConnection& session, CoreConnection& db, const SetupArguments& arguments)
      : session_(session),
        db_(db),
        arguments_(arguments),
        options_(TextOrEmpty(arguments.setup_text)),
        code_page_(session.converter.code_page()) {
    db.request = session.request;
    db.settings = session.settings;
    db.dialect = session.dialect;
    if (db.settings.blank_controls) options_ = CoreBlankControls(options_);
  }

  DatabaseOpener(const DatabaseOpener&) = delete;
  DatabaseOpener& operator=(const DatabaseOpener&) = delete;

  ~DatabaseOpener() {
    if (object_ != nullptr) Call(*object_, CTL_CLOSE_DB);
  }

  int16_t Open() {
    int16_t status = kStatusOpenAgain;
    for (int i = 0; i < kMostAttempts && status == kStatusOpenAgain; ++i) {
      if (const int16_t code = Attempt(status); code != RC_OK) return code;
    }
    if (object_ == nullptr) {
      const int16_t code = CoreMapStatus(status, pattern::kOpenDatabase);
      return code != RC_OK ? code : FailWithoutObject(db_, status);
    }
    // The controller may have left the open text there, which is no statement to be shown.
    object_->text_length = 0;
    db_.Attach(*std::exchange(object_, nullptr));
    db_.cache.Reset(db_.settings.cached_columns);
    return RC_OK;
  }

 private:
  // The result tells of DBCORE's own steps, and `status` of the controller's.
  int16_t Attempt(int16_t& status) {
    if (const int16_t code = ChooseDialect(); code != RC_OK) return code;
    arguments_.setup_text = options_.empty() ? nullptr : options_.c_str();
    const int16_t code = CoreCallPattern(session_, pattern::kOpenDatabase, arguments_);
    if (code != RC_OK) return code;

    CtlRequest& request = *session_.request;
    request.head.child = nullptr;
    status = Call(request, CTL_OPEN_DB);
    if (CoreMapStatus(status) == RC_OK) object_ = request.head.child;
    if ((status & kStatusBitsWithoutReply) != 0) return RC_OK;
    options_ = ReplyText(db_);
    return CoreParseSetup(db_, options_);
  }

  int16_t ChooseDialect() {
    code_page_ = CodePageOf(options_, code_page_);
    if (const int16_t code = db_.CoreSetCodePage(code_page_); code != RC_OK) return code;
    const std::string file_name = CoreGetSetupValue(options_, "TF", kLongestTemplateName);
    if (file_name.empty()) return RC_OK;
    if (const ErrorName failure = db_.CoreLoadTemplate(file_name.c_str())) {
      return db_.Fail(kRcSetupFailed, failure);
    }
    // The template was read with a converter, but has its own say in how one is made.
    db_.converter = {};
    return db_.CoreSetCodePage(code_page_);
  }

  CoreConnection& session_;
  CoreConnection& db_;
  SetupArguments arguments_;
  std::string options_;
  uint16_t code_page_;
  CtlRequest* object_ = nullptr;
};

// A failure to open is the session's.
struct OnOpening : SlotPolicy {
  static int16_t Fail(DatabaseObject& db, int16_t code) {
    return db.driver != nullptr ? OnConnection::Fail(*db.driver, code) : code;
  }
};

int16_t OpenDatabase(DatabaseObject& object, const char* selector, const char* name,
                     const char* user, const char* password, int16_t mode, const char* options) {
  const HostServices* host = object.driver != nullptr ? object.driver->host : nullptr;
  object.block = host != nullptr ? host->null_ref : 0;
  CoreConnection* session = object.driver ? OnConnection::OfObject(*object.driver) : nullptr;
  if (session == nullptr) return RC_NOT_CONNECTED;
  auto db = HostBox<CoreConnection>::Make(session->host, session->instance);
  db->block = db.ref();
  const int16_t code =
      DatabaseOpener(*session, *db, {selector, name, user, password, OnlyTest(mode), options})
          .Open();
  if (code != RC_OK) return code;

  ++session->instance.open_databases;
  object.ops = &CoreVector().database;
  const CtlRequest* opened = db->request;
  static_cast<void>(db.Release());
  object.block = RefOf(opened);
  return RC_OK;
}

int16_t CloseDatabase(DatabaseObject& object) {
  CoreConnection* db = OnConnection::OfObject(object);
  if (db == nullptr) return RC_NOT_CONNECTED;
  db->catalogs.clear();
  if (const int16_t status = Call(*db->request, CTL_CLOSE_DB); status != CTL_STATUS_OK) {
    return MapStrictly(status);
  }
  --db->instance.open_databases;
  object.block = db->block;
  HostBox<CoreConnection>::Take(db->host, object.block);
  return RC_OK;
}

}  // namespace

void AddDatabaseSlots(DriverOpTable& slots) {
  slots.OPEN_DATABASE = kSlot<OpenDatabase, OnOpening>;
  slots.CLOSE_DATABASE = kSlot<CloseDatabase>;
}

}  // namespace qx::core
