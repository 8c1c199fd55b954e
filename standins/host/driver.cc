#include "standins/host/driver.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "platform/ascii.h"
#include "platform/path.h"
#include "support/kit/common_slots.h"

namespace qx::host {
namespace {

constexpr int16_t kErrorTextSize = 512;

bool IsDbcore(std::string_view module_name) {
  const std::string_view file = platform::NamePart(module_name);
  return EqualsIgnoringCase(file.substr(0, file.find('.')), "DBCORE");
}

ListItem CopyItem(const ListRecord& list) {
  return {
      .name = std::string(TextOrEmpty(list.name)),
      .description = std::string(TextOrEmpty(list.description)),
      .origin = std::string(TextOrEmpty(list.origin)),
      .flags = list.flags,
      .state = list.state,
  };
}

}  // namespace

Driver::Driver(Host& host, std::string module_name)
    : host_(host),
      module_name_(std::move(module_name)),
      errors_on_database_(IsDbcore(module_name_)) {}

int16_t Driver::Load() {
  if (module_) return RC_OK;
  module_ = HostModule::Load(host_.memory().host(), module_name_.c_str());
  if (!module_) return Refuse(RC_LOAD_FAILED, "cannot load the driver " + module_name_);
  object_ = {module_.entry<const DriverOpTable*>(), &host_.services(), host_.memory().null()};
  return RC_OK;
}

int16_t Driver::Open(const Login& login) {
  if (is_open_) return Refuse(RC_SEQUENCE, "the driver is open already");
  int16_t code = Load();
  if (code == RC_OK) code = OpenInstance(login);
  is_open_ = code == RC_OK;
  if (!is_open_) module_.Reset();
  return code;
}

int16_t Driver::OpenInstance(const Login& login) {
  const VersionPair wanted = {INTERFACE_MAJOR, INTERFACE_MINOR};
  VersionPair agreed = {};
  object_.ops->NEGOTIATE_VERSION(&object_, &wanted, &wanted, &agreed);
  if (agreed.major != wanted.major) {
    return Refuse(RC_LOAD_FAILED, module_name_ + " has another version of the interface");
  }

  // Without an instance there is no GET_LAST_ERROR; this text is all that a failure leaves.
  std::array<char, kErrorTextSize> text = {};
  const int16_t code =
      object_.ops->OPEN_DRIVER(&object_, NullIfEmpty(login.selector), NullIfEmpty(login.name),
                               NullIfEmpty(login.user), NullIfEmpty(login.password), login.mode,
                               NullIfEmpty(login.options), text.data(), kErrorTextSize);
  // IFXDRV keeps its instance when only the message file is missing.
  if (code == RC_MESSAGE_FILE && !host_.memory().IsNull(object_.block)) {
    object_.ops->CLOSE_DRIVER(&object_);
  }
  return code == RC_OK ? RC_OK : Refuse(code, text.data());
}

int16_t Driver::Close() {
  const int16_t code = is_open_ ? object_.ops->CLOSE_DRIVER(&object_) : RC_OK;
  // A driver that fails but lets go of its block has closed the instance all the same.
  is_open_ = code != RC_OK && !host_.memory().IsNull(object_.block);
  if (!is_open_) module_.Reset();
  return Note(code);
}

int16_t Driver::GetDetails(DriverDetails& details) {
  DriverInfo info = {};
  const int16_t code = Call(&DriverOpTable::GET_DRIVER_INFO, &info);
  if (code != RC_OK) return code;

  const HostMemory memory = host_.memory();
  const VersionPair* version = memory.Lock<const VersionPair>(info.version);
  details = {
      .vendor = std::string(memory.Text(info.vendor)),
      .name = std::string(memory.Text(info.name)),
      .version = version != nullptr ? *version : VersionPair{},
      .lmbcs_group = info.lmbcs_group,
  };
  for (const HostRef charset : memory.Array<const HostRef>(info.charsets, info.charset_count)) {
    details.charsets.emplace_back(memory.Text(charset));
  }
  return RC_OK;
}

int16_t Driver::ListDatabases(std::vector<ListItem>& items, const std::string& filter) {
  return List(&DriverOpTable::BEGIN_DATABASE_LIST, items, filter);
}

int16_t Driver::ListSecond(std::vector<ListItem>& items, const std::string& filter) {
  return List(&DriverOpTable::BEGIN_SECOND_LIST, items, filter);
}

int16_t Driver::List(BeginList begin, std::vector<ListItem>& items, const std::string& filter) {
  items.clear();
  if (!is_open_) return Refuse(RC_NOT_CONNECTED, "the driver is not open");

  // A driver without the list answers with a small code here, and again when given the record.
  const int size = (object_.ops->*begin)(&object_, nullptr, NullIfEmpty(filter), nullptr);
  const HostBlock record =
      HostBlock::Allocate(host_.memory().host(), std::max<int>(size, sizeof(ListRecord)));
  std::memset(record.data(), 0, record.size());
  ListRecord* list = record.data<ListRecord>();

  int16_t code = Call(begin, nullptr, NullIfEmpty(filter), list);
  if (code != RC_OK) return code;
  while ((code = Call(&DriverOpTable::NEXT_LIST_ITEM, list)) == RC_OK) {
    items.push_back(CopyItem(*list));
  }
  return Finally(EndIsOk(code), [&] { return Call(&DriverOpTable::END_LIST, list); });
}

void Driver::FetchError(int16_t code, DatabaseObject* db) {
  last_error_ = {.code = code};
  if (!is_open_) return;
  DriverObject* asked =
      db != nullptr && errors_on_database_ ? reinterpret_cast<DriverObject*>(db) : &object_;
  if (object_.ops->GET_LAST_ERROR(asked, nullptr, &last_error_.record) == RC_OK) {
    last_error_.message = host_.memory().Text(last_error_.record.message);
  }
}

int16_t Driver::Refuse(int16_t code, std::string message) {
  last_error_ = {.code = code, .message = std::move(message)};
  return code;
}

}  // namespace qx::host
