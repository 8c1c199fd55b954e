#include "standins/host/host.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "platform/path.h"
#include "quarrix/return_codes.h"
#include "support/kit/guard.h"

namespace qx::host {
namespace {

constexpr uint16_t kLmbcsGroup = 1;

// The living hosts. A host's seat decides which set of entries serves it.
std::array<Host*, Host::kMaxHosts> seats;

size_t FindFreeSeat() {
  const auto seat = std::ranges::find(seats, nullptr);
  if (seat == seats.end()) throw std::length_error("too many hosts at once");
  return seat - seats.begin();
}

// Service drivers take the directory of this path, so it has to name a file.
std::string HostPath() {
  return platform::JoinPath(platform::ProgramDirectory().value_or(""), "QXHOST.EXE");
}

}  // namespace

template <size_t kSeat>
struct Host::Entries {
  static Host& Self() { return *seats[kSeat]; }

  // Answers `failure` if the host itself runs out of memory.
  template <typename Result>
  static Result Try(Result failure, auto body) {
    return Guard([&]() -> Result { return body(); }, failure, failure);
  }

  static HostRef AllocOwn(uint32_t size, int16_t kind) {
    return Try(Self().heap_.null_ref(), [&] { return Self().heap_.Alloc(size, kind); });
  }

  static HostRef Alloc(uint32_t size, int16_t kind) {
    return Self().AdmitAllocation() ? AllocOwn(size, kind) : Self().heap_.null_ref();
  }

  static int16_t Free(HostRef block, uint32_t size) {
    return Try(false, [&] { return Self().heap_.Free(block, size); });
  }

  static void* LockOwn(HostRef block, int16_t /*kind*/) {
    return Try<void*>(nullptr, [&] { return Self().heap_.Lock(block); });
  }

  static void* Lock(HostRef block, int16_t kind) {
    return Try<void*>(nullptr, [&] { return Self().heap_.Lock(block, kind); });
  }

  static void Unlock(HostRef /*block*/, int16_t /*kind*/) {}

  static void* AllocFixedOwn(uint32_t size) {
    return Try<void*>(nullptr, [&] { return Self().heap_.AllocFixed(size); });
  }

  static void* AllocFixed(uint32_t size) {
    return Self().AdmitAllocation() ? AllocFixedOwn(size) : nullptr;
  }

  static int16_t FreeFixed(void* block, uint32_t size) {
    return Try(false, [&] { return Self().heap_.FreeFixed(block, size); });
  }

  static int16_t LoadDriver(const char* name, ModuleRef* module, uintptr_t* entry) {
    if (name == nullptr || module == nullptr || entry == nullptr) return RC_BAD_ARGUMENT;
    return Try(RC_NO_MEMORY, [&] {
      const std::optional<Loader::Loaded> loaded = Self().loader_.Load(name);
      if (!loaded) return RC_LOAD_FAILED;
      *module = loaded->module;
      *entry = loaded->entry;
      return RC_OK;
    });
  }

  static int16_t UnloadDriver(ModuleRef module) {
    return Try(false, [&] { return Self().loader_.Unload(module); }) ? RC_OK : RC_BAD_ARGUMENT;
  }

  static void HostEntry() {}

  // Seats the host, if this is its seat or a later one is.
  static void Install(Host& host) {
    if constexpr (kSeat + 1 < kMaxHosts) {
      if (host.seat_ != kSeat) return Entries<kSeat + 1>::Install(host);
    }
    seats[kSeat] = &host;
    HostServices& services = host.services_;
    services.Alloc = Alloc;
    services.Free = Free;
    services.Lock = Lock;
    services.Unlock = Unlock;
    services.AllocFixed = AllocFixed;
    services.FreeFixed = FreeFixed;
    services.LoadDriver = LoadDriver;
    services.UnloadDriver = UnloadDriver;
    services.HostEntry = HostEntry;

    host.own_services_ = services;
    host.own_services_.Alloc = AllocOwn;
    host.own_services_.AllocFixed = AllocFixedOwn;
    host.own_services_.Lock = LockOwn;
  }
};

Host::Host(MemoryMode mode, std::string_view product)
    : heap_(mode), product_(product), path_(HostPath()), seat_(FindFreeSeat()) {
  services_ = {
      .lmbcs_group = kLmbcsGroup,
      .memory_version = MEMORY_VERSION_OLDEST,
      .memory_mode = static_cast<uint16_t>(mode),
      .null_ref = heap_.null_ref(),
      .max_allocation = Heap::kMaxAllocation,
      .product_name = product_.c_str(),
      .path = path_.c_str(),
  };
  Entries<0>::Install(*this);
}

Host::~Host() {
  // A module may still call the services as it goes.
  loader_.UnloadAll();
  seats[seat_] = nullptr;
}

void Host::FailAllocation(size_t nth) {
  failing_allocation_ = allocation_count_ + nth;
  allocation_failed_ = false;
}

bool Host::AdmitAllocation() {
  if (++allocation_count_ != failing_allocation_) return true;
  allocation_failed_ = true;
  return false;
}

}  // namespace qx::host
