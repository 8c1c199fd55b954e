// OPEN_DRIVER, CLOSE_DRIVER, NEGOTIATE_VERSION and GET_DRIVER_INFO.

#include <algorithm>
#include <array>
#include <climits>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "controllers/util/text.h"
#include "core/runner.h"
#include "core/setup.h"
#include "core/slots.h"
#include "core/text/pattern_numbers.h"
#include "support/directories/directories.h"

namespace qx::core {
namespace {

constexpr const char* kDefaultServices = "qxsrvw";
constexpr const char* kMissingConfiguration = "DC=\"!CF??\"";
constexpr size_t kLogInSize = 512;
constexpr VersionPair kVersion = {1, 0};

// "YYYYMMDD", and whatever follows.
std::optional<DosDate> ParseDate(std::string_view digits) {
  if (digits.size() < kDateDigits) return std::nullopt;
  const std::optional<uint16_t> year = CoreParseDecimal(digits.substr(0, 4));
  const std::optional<uint16_t> month = CoreParseDecimal(digits.substr(4, 2));
  const std::optional<uint16_t> day = CoreParseDecimal(digits.substr(6, 2));
  // DOS dates cannot hold a year before their first one, so an earlier year is refused here and
  // never reaches MakeDosDate.
  if (!year || !month || !day || *year < kFirstDosYear) return std::nullopt;
  return MakeDosDate(*year, *month, *day);
}

// Sets an instance up and logs it in. Each step answers RC_OK, or a code whose failure it has
// recorded in the log-in request.
class DriverOpener {
 public:
  // The request points into text_ and error_text_, which are members, so it is usable only while
  // the opener lives. Attaching it to the session at once gives Fail an error record to write to
  // before there is any real connection.
  DriverOpener(Instance& instance, const SetupArguments& arguments, int16_t error_size)
      : instance_(instance),
        services_(instance.services),
        session_(instance.session),
        arguments_(arguments),
        setup_(TextOrEmpty(arguments.setup_text)) {
    CtlRequest& request = login_.request;
    request.text = text_.data();
    request.text_end = text_.data() + text_.size();
    request.connection.error.buffer = error_text_.data();
    // One byte of the caller's size is kept back, and the result is held to the buffer: 256 gives
    // 255, 2000 gives kLogInSize, and 0 or less gives 0.
    request.connection.error.buffer_size =
        static_cast<uint16_t>(std::clamp<int>(error_size - 1, 0, kLogInSize));
    session_.Attach(request);
  }

  // Runs the steps in order and stops at the first that does not answer RC_OK. The order matters:
  // settings need the bound services and the open configuration, Fail needs the messages for a
  // readable text, and the log-in needs the controller and the template. A step that runs out of
  // memory is turned into a recorded failure here.
  int16_t Open() {
    try {
      for (const auto step :
           {&DriverOpener::BindServices, &DriverOpener::OpenConfiguration,
            &DriverOpener::LoadMessages, &DriverOpener::ReadHostSettings,
            &DriverOpener::LoadController, &DriverOpener::ReadCharsets, &DriverOpener::LoadTemplate,
            &DriverOpener::LogIn, &DriverOpener::ApplyReply}) {
        if (const int16_t code = (this->*step)(); code != RC_OK) return code;
      }
      return RC_OK;
    } catch (const std::bad_alloc&) {
      return Fail(name::kNoMemory);
    }
  }

  // The text of the failure.
  std::string Message() const {
    // A subject wins, because it is set only when a step failed before the message file could be
    // used. After that the record decides: a positive length is native text to convert, a negative
    // one means that the text is a message key, and zero falls back to the default key.
    if (subject_) return *subject_;
    const CtlErrorRecord& error = session_.error();
    if (error.text_length > 0) {
      return session_.converter.ToReadable({error.text, static_cast<size_t>(error.text_length)});
    }
    const char* key = error.text_length < 0 ? error.text : name::kDefaultError;
    const std::string_view text = instance_.messages.CoreMessageLookup(key);
    // A key without an entry is shown itself, so the caller still gets something to go by.
    return std::string(text.empty() ? key : text);
  }

  // LogIn attaches the controller's child request in place of login_.request, so a different
  // pointer means that there is a session to log out of.
  bool is_logged_in() const { return session_.request != &login_.request; }

 private:
  int16_t Fail(ErrorName name) { return session_.Fail(kRcSetupFailed, name); }

  // Before there are messages, a failure can only name what is missing.
  int16_t FailOver(std::string subject) {
    subject_ = std::move(subject);
    return kRcSetupFailed;
  }

  int16_t BindServices() {
    std::string module = CoreGetSetupValue(setup_, "SV", setup_.size());
    if (module.empty()) module = kDefaultServices;
    // Without any setup text nothing is bound, not even the default module, and the failure names
    // the module that would have been used.
    const bool is_bound = arguments_.setup_text != nullptr && services_.Bind(module.c_str());
    return is_bound ? RC_OK : FailOver(module);
  }

  int16_t OpenConfiguration() {
    configuration_name_ = CoreGetSetupValue(setup_, "CF", kLogInSize - 1);
    if (configuration_name_.empty()) {
      // A line break reads as a group byte, and hides the separator after it.
      configuration_name_ = CoreGetSetupValue(CoreBlankControls(setup_), "CF", kLogInSize - 1);
    }
    if (configuration_name_.empty()) return FailOver(kMissingConfiguration);
    const bool is_open = services_.OpenConfiguration(configuration_name_.c_str());
    return is_open ? RC_OK : FailOver(configuration_name_);
  }

  int16_t LoadMessages() {
    const std::optional<std::string> file_name =
        services_.ReadSetting("message", INI_OPEN | INI_SET_STATE | INI_FIRST_VALUE);
    if (!file_name) return FailOver(configuration_name_);
    const std::optional<std::string> file = services_.ReadFile(file_name->c_str());
    if (!file) return FailOver(*file_name);
    // From here on a failure can be looked up by its key, which is why the later steps use Fail
    // and no longer FailOver.
    instance_.messages.Load(*file);
    return RC_OK;
  }

  // What the message file says for this host product, and the host's own text, which is in the
  // system's code page.
  int16_t ReadHostSettings() {
    const HostServices& host = instance_.host;
    const std::optional<Converter> system =
        Converter::Make(host, services_.code_page(), host.lmbcs_group, '\0');
    if (!system) return Fail(name::kCharset);
    instance_.lmbcs_group = system->group();
    if (session_.CoreSetCodePage(services_.code_page()) != RC_OK) return Fail(name::kCharset);

    // A flaw in the product's text costs only the settings after it.
    CoreParseSetup(session_, instance_.messages.CoreMessageLookup(TextOrEmpty(host.product_name)));
    // Clears whatever the parse recorded. Otherwise Message or GET_LAST_ERROR could report it as
    // the reason for some later failure.
    session_.error().text_length = 0;

    // The blank_controls setting can come from the product's text, so this has to follow the parse
    // above. The conversion comes last, and the later steps read setup_ in its converted form.
    if (session_.settings.blank_controls) setup_ = CoreBlankControls(setup_);
    setup_ = system->ToReadable(setup_);
    return RC_OK;
  }

  int16_t LoadController() {
    const std::optional<std::string> module = services_.ReadSetting("dblibwin", INI_FIRST_VALUE);
    if (!module) return Fail(name::kNoController);
    // The instance owns the module, so the callback taken from it stays valid after the opener is
    // gone.
    instance_.controller = HostModule::Load(instance_.host, module->c_str());
    login_.request.head.callback = instance_.controller.entry<ControllerCallback>();
    return login_.request.head.callback != nullptr ? RC_OK : Fail(name::kControllerLoad);
  }

  int16_t ReadCharsets() {
    // The cap exists because GetDriverInfo reports the count as an int16_t.
    const size_t count = std::min<size_t>(services_.CountSettings("dbchar"), INT16_MAX);
    if (count == 0) return Fail(name::kCharset);
    // One block holds two arrays: first a reference to each name, then the code pages. With three
    // character sets and 4-byte references, the code pages would start at byte 12 and the block
    // would have 18 bytes. code_pages is a view into the second part and owns nothing.
    instance_.charset_table =
        HostBlock::Allocate(instance_.host, count * (sizeof(HostRef) + sizeof(uint16_t)));
    auto* names = instance_.charset_table.data<HostRef>();
    instance_.code_pages = {reinterpret_cast<uint16_t*>(names + count), count};

    for (size_t i = 0; i < count; ++i) {
      // The first read starts the walk through the entries and each later one goes on from there,
      // so no other read of a setting may come in between.
      const std::string line =
          services_.ReadSetting("dbchar", i == 0 ? INI_FIRST_VALUE : INI_NEXT_VALUE).value_or("");
      // Splits the number from the name. "850, Latin" leaves ", Latin" as the rest, so the digits
      // are "850" and the name is "Latin". A line without a leading number gets code page 0.
      const std::string_view rest = ctl::WithoutLeadingBlanks(line, "0123456789");
      const std::string_view digits(line.data(), line.size() - rest.size());
      instance_.code_pages[i] = CoreParseDecimal(digits).value_or(0);
      instance_.charset_names.push_back(Keep(ctl::WithoutLeadingBlanks(rest, " ,")));
      // The table holds only the reference. The text belongs to charset_names, which must live as
      // long as the table does.
      names[i] = instance_.charset_names.back().ref();
    }
    // If the setup text names no code page, the first entry of the list is the default.
    return session_.CoreSetCodePage(CodePageOf(setup_, instance_.code_pages.front()));
  }

  int16_t LoadTemplate() {
    const std::optional<std::string> file_name =
        services_.ReadSetting("template", INI_SET_STATE | INI_FIRST_VALUE);
    if (!file_name) return Fail(name::kNoTemplate);
    if (const ErrorName failure = session_.CoreLoadTemplate(file_name->c_str())) {
      return Fail(failure);
    }
    // These texts come from the template's dialect, so they can be read only after
    // CoreLoadTemplate has succeeded.
    instance_.vendor = Keep(session_.dialect->text(pattern::kVendor));
    instance_.name = Keep(session_.dialect->text(pattern::kDriverName));
    instance_.version = HostArray<VersionPair>(instance_.host, 1, kVersion);
    return RC_OK;
  }

  int16_t LogIn() {
    // Replaces the caller's pointer with the converted text. setup_ must not change after this, or
    // the pointer would dangle.
    arguments_.setup_text = setup_.c_str();
    const int16_t code = CoreCallPattern(session_, pattern::kLogIn, arguments_);
    if (code != RC_OK) return code;
    CtlRequest& request = login_.request;
    request.head.core_value = services_.configuration();
    if (const int16_t status = Call(request, CTL_LOGIN); status != CTL_STATUS_OK) {
      return MapStrictly(status, pattern::kLogIn);
    }
    // An OK status without a child request leaves nothing to work with, so it counts as a failure.
    if (request.head.child == nullptr) return Fail(name::kControllerDead);
    // From here the session talks through the child, and is_logged_in answers true. If ApplyReply
    // then fails, OpenDriver knows that it has to log out.
    session_.Attach(*request.head.child);
    return RC_OK;
  }

  int16_t ApplyReply() {
    // The reply is in the log-in request, not in the child that the session now uses.
    const std::string reply = session_.converter.ToReadable(ReplyOf(login_.request));
    if (reply.empty()) return Fail(name::kControllerDead);
    // A reply without "BV" gives an empty string, which ParseDate refuses, so a controller that
    // states no date is turned away like one that is older than kCoreDate.
    const std::optional<DosDate> date = ParseDate(CoreFindKey(reply, "BV").value_or(""));
    if (!date || *date < kCoreDate) return Fail(name::kControllerVersion);
    instance_.controller_date = *date;
    return CoreParseSetup(session_, reply);
  }

  // An empty text is stored as no text, so that its ref() is the host's null value and not a
  // reference to an empty string.
  OwnedText Keep(std::string_view native) const {
    if (native.empty()) return {instance_.host, nullptr};
    return {instance_.host, session_.converter.ToReadable(native)};
  }

  Instance& instance_;
  Services& services_;
  CoreConnection& session_;
  SetupArguments arguments_;
  std::string setup_;
  std::string configuration_name_;
  std::optional<std::string> subject_;

  struct {
    CtlPrefix prefix;
    CtlRequest request;
  } login_ = {};
  std::array<char, kLogInSize> text_{};
  std::array<char, kLogInSize> error_text_{};
};

// A host's references are addresses, or handles that DBCORE locks.
bool AcceptsMemoryOf(const HostServices& host) {
  // With fixed memory the null reference must be 0. With handles, a version of 0 is accepted as
  // well as any from MEMORY_VERSION_OLDEST on.
  if (host.memory_mode == MEMORY_MODE_FIXED) return host.null_ref == 0;
  return host.memory_mode == MEMORY_MODE_HANDLE &&
         (host.memory_version == 0 || host.memory_version >= MEMORY_VERSION_OLDEST);
}

int16_t OpenDriver(DriverObject& driver, const char* selector, const char* server, const char* user,
                   const char* password, int16_t mode, const char* setup, char* error_text,
                   int16_t error_size) {
  HostServices* host = driver.host;
  SetErrorText(error_text, error_size, "");
  if (host == nullptr) return RC_HOST_MISMATCH;
  // Set before the checks that follow, so that a failed open leaves the driver object without a
  // connection.
  driver.block = host->null_ref;
  if (!AcceptsMemoryOf(*host)) return RC_HOST_MISMATCH;
  const ScopedModuleDirectory directory("DBCORE");
  HostBox<Instance> instance(*host);
  try {
    instance = HostBox<Instance>::Make(*host, *host);
    // The instance remembers its own reference, because driver.block will hold the request's and
    // CloseDriver needs this one to free the instance.
    instance->block = instance.ref();
  } catch (const std::bad_alloc&) {
    SetErrorText(error_text, error_size, name::kNoMemory);
    return kRcSetupFailed;
  }

  DriverOpener opener(*instance, {selector, server, user, password, OnlyTest(mode), setup},
                      error_size);
  const int16_t code = opener.Open();
  if (code != RC_OK) {
    SetErrorText(error_text, error_size, opener.Message());
    // The log-out must come before the return, since the instance and its controller module go
    // when the HostBox is destroyed.
    if (opener.is_logged_in()) Call(*instance->session.request, CTL_LOGOUT);
    return code;
  }
  // Fetched while the box still holds the instance. Release then gives up ownership, and the
  // instance lives on until CloseDriver takes it back.
  const CtlRequest* session = instance->session.request;
  static_cast<void>(instance.Release());
  driver.block = RefOf(session);
  return RC_OK;
}

int16_t CloseDriver(DriverObject& driver) {
  CoreConnection* session = OnConnection::OfObject(driver);
  if (session == nullptr) return RC_NOT_CONNECTED;
  if (session->instance.open_databases > 0) return RC_DATABASES_OPEN;
  // A failed log-out returns before anything is freed, so the driver object still refers to a
  // whole instance.
  if (const int16_t status = Call(*session->request, CTL_LOGOUT); status != CTL_STATUS_OK) {
    return MapStrictly(status);
  }
  driver.block = session->instance.block;
  // The box that Take returns is dropped at once, which frees the instance. The session is part of
  // it and must not be touched afterwards.
  HostBox<Instance>::Take(session->host, driver.block);
  return RC_OK;
}

// DBCORE's own reading of a version pair: the low byte of the major and the minor, in 16 bits.
// The host's range holds 1.00 or it holds nothing.
uint16_t VersionWord(const VersionPair& version) {
  // Version 1.0 becomes 256 and 2.3 becomes 515, so that pairs compare as plain numbers.
  constexpr uint16_t kLowByte = 0xFF;
  return static_cast<uint16_t>(((version.major & kLowByte) << CHAR_BIT) + version.minor);
}

int16_t CoreNegotiateVersion(DriverObject* /*driver*/, const VersionPair* lowest,
                             const VersionPair* highest, VersionPair* agreed) noexcept {
  if (lowest == nullptr || highest == nullptr || agreed == nullptr) return RC_BAD_ARGUMENT;
  const uint16_t ours = VersionWord(kVersion);
  const bool agrees = VersionWord(*lowest) <= ours && ours <= VersionWord(*highest);
  *agreed = agrees ? kVersion : VersionPair{0, 0};
  // A range that does not hold our version is no error: the caller has to look for 0.0 in the
  // agreed pair.
  return RC_OK;
}

int16_t GetDriverInfo(CoreConnection& session, DriverInfo& info) {
  const Instance& instance = session.instance;
  // The references point to what the instance owns, so they hold only until CLOSE_DRIVER. The
  // charsets block has the name references first and the code pages right after them.
  info = {
      .vendor = instance.vendor.ref(),
      .name = instance.name.ref(),
      .version = instance.version.ref(),
      .charsets = instance.charset_table.ref(),
      .charset_count = static_cast<int16_t>(instance.code_pages.size()),
      .lmbcs_group = instance.lmbcs_group,
  };
  return RC_OK;
}

}  // namespace

void AddDriverSlots(DriverOpTable& slots) {
  slots.OPEN_DRIVER = kSlot<OpenDriver>;
  slots.CLOSE_DRIVER = kSlot<CloseDriver>;
  // Entered without a wrapper, as it needs no connection. It checks its own pointers and is
  // noexcept.
  slots.NEGOTIATE_VERSION = CoreNegotiateVersion;
  slots.GET_DRIVER_INFO = kOnConnection<GetDriverInfo>;
}

}  // namespace qx::core
