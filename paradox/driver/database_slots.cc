// Opening and closing a database.

#include <optional>
#include <string>
#include <utility>

#include "paradox/driver/block_kinds.h"
#include "paradox/driver/slots.h"
#include "platform/drives.h"
#include "platform/path.h"
#include "support/kit/common_slots.h"

namespace qx::paradox {
namespace {

constexpr size_t kLongestDatabaseName = 65;
constexpr std::string_view kNoSharing = "NOSHARE";

bool NamesDrive(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

// With its drive in upper case, and a backslash at the end.
std::optional<std::string> AbsoluteDirectory(std::string_view name) {
  char letter = platform::DriveLetter(platform::CurrentDrive());
  if (NamesDrive(name)) {
    letter = AsciiUpper(name.front());
    name.remove_prefix(2);
  }
  if (name.starts_with(".\\")) {
    name.remove_prefix(std::min(name.find_first_not_of('\\', 1), name.size()));
  }
  std::optional<std::string> directory = name.starts_with('\\')
                                             ? std::string{letter, ':'}
                                             : CurrentDirectoryOf(platform::DriveNumber(letter));
  if (!directory) return std::nullopt;
  return AsDirectory(directory->append(name));
}

bool FindDirectory(PdxStatusFrame& frame, Converter converter, const char* name,
                   std::string& directory) {
  const std::optional<std::string> native =
      ConvertName(frame, converter, name, platform::kMaxPathLength);
  if (!native) return false;
  const std::optional<std::string> absolute = AbsoluteDirectory(*native);
  if (!absolute) return frame.Fail(PdxStatus::kNoCurrentDirectory, *native);
  directory = *absolute;
  return PdxDirectoryExists(directory) || frame.Fail(PdxStatus::kDirectoryNotFound, directory);
}

// One instance is one user, with one network directory.
bool JoinEngine(PdxStatusFrame& frame, EngineUse& engine, std::string_view user,
                std::string_view network_directory) {
  if (!NamesDrive(network_directory) || !IsAsciiLetter(network_directory.front())) {
    return frame.Fail(PdxStatus::kBadNetworkDirectory);
  }
  if (engine.is_running) {
    return (engine.user == user && engine.network_directory == network_directory) ||
           frame.Fail(PdxStatus::kEngineTaken, network_directory);
  }
  engine.user = user;
  engine.network_directory = network_directory;
  engine.is_running = PdxStartEngine(frame, user, network_directory);
  return engine.is_running;
}

std::string_view GivenOr(std::string_view given, std::string_view fallback) {
  return given.empty() ? fallback : given;
}

bool ShareIfRemote(PdxStatusFrame& frame, PdxDatabaseState& db, const Credentials& given) {
  const platform::Result<bool> is_remote =
      platform::IsRemoteDrive(platform::DriveNumber(db.directory.front()));
  if (!is_remote.ok()) return frame.Fail(PdxStatus::kDirectoryNotFound, db.directory);
  PdxDriverState& driver = db.driver;
  const std::string_view network = GivenOr(given.network_directory, driver.network_directory);
  if (!*is_remote || EqualsIgnoringCase(network, kNoSharing)) return true;
  db.uses_engine = JoinEngine(frame, driver.engine, GivenOr(given.user, driver.user), network);
  return db.uses_engine;
}

}  // namespace

int16_t OpenDatabase(DatabaseObject& object, const char* /*selector*/, const char* name,
                     const char* user, const char* password, int16_t /*mode*/,
                     const char* options) {
  return RunCall(*object.driver, [&](PdxStatusFrame& frame, PdxDriverState& driver) {
    if (TextOrEmpty(name).size() > kLongestDatabaseName) {
      frame.FailWithLmbcs(PdxStatus::kDatabaseNameTooLong, name);
      return;
    }
    object.ops = &Slots().database;
    std::string directory;
    if (!FindDirectory(frame, driver.converter(), name, directory)) return;
    const std::optional<Credentials> given =
        ConvertCredentials(frame, driver.converter(), user, password, options);
    if (!given) return;

    auto db = HostBox<PdxDatabaseState>::MakeOfKind(frame.host(), kDatabaseKind, driver);
    db->directory = directory;
    db->password = given->password;
    // It joins the instance first, so that a started engine always has a database to stop it.
    const HostRef ref = driver.databases.Add(std::move(db));
    if (frame.Attempt([&] { ShareIfRemote(frame, *driver.databases.Find(ref), *given); })) {
      object.block = ref;
    } else {
      CloseDatabaseState(frame, driver, ref);
    }
  });
}

int16_t CloseDatabase(DatabaseObject& object) {
  return RunCall(*object.driver, [&](PdxStatusFrame& frame, PdxDriverState& driver) {
    if (driver.databases.Find(object.block) == nullptr) {
      frame.Fail(PdxStatus::kNotSupported);
    } else {
      CloseDatabaseState(frame, driver, std::exchange(object.block, frame.memory().null()));
    }
  });
}

bool PdxSelectCharset(DatabaseCall& call, int16_t charset) {
  const std::optional<Converter> converter = call.db.driver.code_pages.Select(call.frame, charset);
  if (converter) call.db.converter = *converter;
  return converter.has_value();
}

}  // namespace qx::paradox
