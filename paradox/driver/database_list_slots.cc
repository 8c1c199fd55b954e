// The list of databases. It has one item: the directory that the filter names, or the current one.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "paradox/driver/slots.h"
#include "platform/drives.h"
#include "platform/path.h"

namespace qx::paradox {
namespace {

constexpr size_t kLongestItemName = 519;
constexpr size_t kLongestDescription = 199;

// What the host's block holds. The item's description follows it.
struct PdxListRecord {
  char* description() { return reinterpret_cast<char*>(this + 1); }

  ListRecord head;
  bool is_open;
  bool is_exhausted;
  bool has_filter;
  std::array<char, kLongestItemName + 1> name;  // The filter, until the item takes its place.
};

PdxListRecord& WholeRecord(ListRecord& head) { return reinterpret_cast<PdxListRecord&>(head); }

std::string DescriptionOf(const PdxDriverState& driver) {
  return driver.LmbcsText(StartText::kDatabaseDescription).substr(0, kLongestDescription);
}

std::optional<std::string> ListedDirectory(DriverCall& call, const PdxListRecord& record) {
  if (!record.has_filter) {
    std::optional<std::string> current = CurrentDirectoryOf(platform::CurrentDrive());
    if (!current) call.frame.Fail(PdxStatus::kNoCurrentDirectory, "the current drive");
    return current;
  }
  const std::optional<std::string> filter = ConvertName(
      call.frame, call.driver.converter(), record.name.data(), platform::kMaxPathLength);
  if (!filter) return std::nullopt;
  if (PdxDirectoryExists(*filter)) return AsDirectory(*filter);
  call.frame.Fail(PdxStatus::kDirectoryNotFound, AsDirectory(*filter));
  return std::nullopt;
}

}  // namespace

int16_t BeginDatabaseList(DriverObject& object, const char* /*selector*/, const char* filter,
                          ListRecord* list) {
  size_t size = 0;
  const int16_t code = RunCall(object, [&](PdxStatusFrame& frame, PdxDriverState& driver) {
    const std::string description = DescriptionOf(driver);
    size = sizeof(PdxListRecord) + description.size() + 1;
    if (list == nullptr) return;

    PdxListRecord& record = *std::construct_at(&WholeRecord(*list));
    record.description()[description.copy(record.description(), description.size())] = '\0';
    record.has_filter = filter != nullptr;
    const std::string_view name = record.has_filter ? filter : "";
    record.is_open = name.size() <= kLongestItemName ||
                     frame.FailWithLmbcs(PdxStatus::kNotConvertedToNative, name);
    name.copy(record.name.data(), kLongestItemName);
  });
  return list == nullptr && code == RC_OK ? static_cast<int16_t>(size) : code;
}

bool NextListItem(DriverCall& call, ListRecord& list) {
  PdxListRecord& record = WholeRecord(list);
  if (!record.is_open) return call.frame.Fail(PdxStatus::kBadArgument, "the list is not open");
  list.origin = nullptr;
  list.name = record.name.data();
  list.description = record.description();
  if (std::exchange(record.is_exhausted, true)) return call.frame.Fail(PdxStatus::kEndOfData);

  const std::optional<std::string> directory = ListedDirectory(call, record);
  if (!directory) return false;
  return call.driver.converter().ToLmbcs(*directory, record.name) ||
         call.frame.Fail(PdxStatus::kNotConvertedToLmbcs, *directory);
}

bool EndList(DriverCall& /*call*/, ListRecord& list) {
  WholeRecord(list).is_open = false;
  return true;
}

}  // namespace qx::paradox
