// Builds a driver's tables of slots, at compile time, from plain C++ functions.
//
//   int16_t OpenDatabase(DatabaseObject& db, const char* selector, const char* name);
//   int16_t DropTable(DatabaseObject& db, const TableRef& table);
//
//   constexpr DriverVector MakeVector() {
//     DriverVector slots = kStubVector<>;
//     slots.driver.OPEN_DATABASE = kSlot<OpenDatabase>;
//     slots.database.DROP_TABLE = kSlot<DropTable>;
//     return slots;
//   }
//   constexpr DriverVector kVector = MakeVector();
//   QX_DEFINE_MODULE(&kVector)
//
// A handler takes the slot's object by reference, and then the slot's arguments in their order and
// with their types. It may leave out those at the end that it does not read, and may take a pointer
// as a reference: a null pointer is then answered with RC_BAD_ARGUMENT before it runs. No exception
// leaves a slot.
//
// A policy (see SlotPolicy) holds what all of a driver's slots do around their handlers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

#include "quarrix/driver.h"
#include "support/kit/common_slots.h"
#include "support/kit/guard.h"

namespace qx {

// The policy that adds nothing. A driver derives its own and hides what it wants otherwise. The
// object is a `DriverObject` or a `DatabaseObject`.
//
//   struct OnConnection : SlotPolicy {
//     static int16_t Run(DatabaseObject& db, auto handler) {
//       Connection* connection = HostMemory(HostOf(db)).Lock<Connection>(db.block);
//       return connection != nullptr ? handler(*connection) : RC_NOT_CONNECTED;
//     }
//   };
//   slots.database.COMMIT = kSlot<&Connection::Commit, OnConnection>;
struct SlotPolicy {
  // Runs a handler, whose other arguments are bound already, and returns the slot's answer. What it
  // passes becomes the handler's first argument, or the `this` of a member function. The handler's
  // result may be of any type that Run turns into a return code.
  static int16_t Run(auto& object, auto handler) { return handler(object); }

  // Answers a slot that the driver does not have.
  static int16_t Unsupported(auto& /*object*/) { return RC_NOT_SUPPORTED; }

  // Answers a failure that the kit found, and may record it for GET_LAST_ERROR: RC_BAD_ARGUMENT for
  // a null pointer, RC_NO_MEMORY for std::bad_alloc, RC_GENERAL_FAILURE for any other exception.
  static int16_t Fail(auto& /*object*/, int16_t code) { return code; }
};

// The way up from a slot's object.
inline DriverObject& DriverOf(DriverObject& driver) { return driver; }
inline DriverObject& DriverOf(DatabaseObject& db) { return *db.driver; }
inline DriverObject& DriverOf(HostObject& below_database) {
  return DriverOf(*static_cast<DatabaseObject*>(below_database.parent));
}
inline HostServices& HostOf(auto& object) { return *DriverOf(object).host; }

namespace slots_internal {

template <typename... Args>
using SlotFunction = int16_t (*)(Args...);

// A handler's parameters after its first, as a tuple. These are declared for their types only.
template <typename R, typename First, typename... Params>
std::tuple<Params...> ParametersOf(R (*)(First, Params...));
template <typename R, typename Class, typename... Params>
std::tuple<Params...> ParametersOf(R (Class::*)(Params...));
template <typename R, typename Class, typename... Params>
std::tuple<Params...> ParametersOf(R (Class::*)(Params...) const);

template <typename Param, typename Arg>
bool IsMissing(Arg argument) {
  if constexpr (std::is_reference_v<Param>) return argument == nullptr;
  return false;
}

// Conversions are refused, or a handler with an argument too few or out of order would compile.
template <typename Param, typename Arg>
Param Pass(Arg argument) {
  if constexpr (std::is_reference_v<Param>) {
    static_assert(std::is_convertible_v<Arg, std::remove_reference_t<Param>*>,
                  "a handler's reference does not match the slot's pointer");
    return *argument;
  } else {
    static_assert(std::is_same_v<Param, Arg>, "a handler's parameter does not match the slot's");
    return argument;
  }
}

template <typename Policy, typename Object, typename Body>
int16_t GuardSlot(Object& object, Body body) noexcept {
  int16_t code = RC_GENERAL_FAILURE;
  try {
    return body();
  } catch (const std::bad_alloc&) {
    code = RC_NO_MEMORY;
  } catch (...) {
    code = RC_GENERAL_FAILURE;
  }
  // Recording the failure may itself need memory.
  return Guard([&] { return Policy::Fail(object, code); }, code, code);
}

template <auto kHandler, typename Policy>
class Handled {
 public:
  template <typename Object, typename... Args>
  constexpr operator SlotFunction<Object*, Args...>() const {
    static_assert(kCount <= sizeof...(Args), "a handler takes more arguments than its slot");
    return &Entry<Object, Args...>;
  }

 private:
  using Params = decltype(ParametersOf(kHandler));
  template <size_t kIndex>
  using Param = std::tuple_element_t<kIndex, Params>;
  static constexpr size_t kCount = std::tuple_size_v<Params>;

  template <typename Object, typename... Args>
  static int16_t Entry(Object* object, Args... args) noexcept {
    if (object == nullptr) return RC_BAD_ARGUMENT;
    return GuardSlot<Policy>(*object, [&] {
      return Call(*object, std::tuple<Args...>(args...), std::make_index_sequence<kCount>());
    });
  }

  template <typename Object, typename Args, size_t... kIndex>
  static int16_t Call(Object& object, const Args& args, std::index_sequence<kIndex...>) {
    if ((IsMissing<Param<kIndex>>(std::get<kIndex>(args)) || ...)) {
      return Policy::Fail(object, RC_BAD_ARGUMENT);
    }
    return Policy::Run(object, [&](auto& first) {
      return std::invoke(kHandler, first, Pass<Param<kIndex>>(std::get<kIndex>(args))...);
    });
  }
};

template <typename Policy>
class Stub {
 public:
  template <typename Object, typename... Args>
  constexpr operator SlotFunction<Object*, Args...>() const {
    return &Entry<Object, Args...>;
  }

 private:
  template <typename Object, typename... Args>
  static int16_t Entry(Object* object, Args... /*args*/) noexcept {
    if (object == nullptr) return RC_NOT_SUPPORTED;
    return GuardSlot<Policy>(*object, [&] { return Policy::Unsupported(*object); });
  }
};

template <int16_t kCode>
class Fixed {
 public:
  template <typename... Args>
  constexpr operator SlotFunction<Args...>() const {
    return &Entry<Args...>;
  }

 private:
  template <typename... Args>
  static int16_t Entry(Args... /*args*/) noexcept {
    return kCode;
  }
};

template <typename Table, typename Filler, size_t... kIndex>
constexpr Table Repeat(Filler filler, std::index_sequence<kIndex...>) {
  return Table{(static_cast<void>(kIndex), filler)...};
}

}  // namespace slots_internal

// A table of slots, each initialised in turn from `filler`, which must convert to all their types.
template <typename Table, typename Filler>
constexpr Table FillSlots(Filler filler) {
  constexpr size_t kSlots = sizeof(Table) / sizeof(void (*)());
  return slots_internal::Repeat<Table>(filler, std::make_index_sequence<kSlots>());
}

// Each of the next three can be assigned to a slot, and takes on its type.

// Calls a handler: a function or a member function.
template <auto kHandler, typename Policy = SlotPolicy>
inline constexpr slots_internal::Handled<kHandler, Policy> kSlot;

// Answers through the policy's `Unsupported`.
template <typename Policy = SlotPolicy>
inline constexpr slots_internal::Stub<Policy> kStub;

// Answers `kCode` and does nothing else.
template <int16_t kCode>
inline constexpr slots_internal::Fixed<kCode> kFixedAnswer;

// The tables to start from. Slots 0, 5, 6 and 11 have their usual answers, and all others are
// stubs.

template <typename Policy = SlotPolicy>
inline constexpr DriverOpTable kDriverStubs = {
    .RESERVED_0 = kFixedAnswer<RC_OK>,
    .OPEN_DRIVER = kStub<Policy>,
    .CLOSE_DRIVER = kStub<Policy>,
    .OPEN_DATABASE = kStub<Policy>,
    .CLOSE_DATABASE = kStub<Policy>,
    .RESERVED_5 = kFixedAnswer<RC_NOT_AVAILABLE>,
    .RESERVED_6 = kFixedAnswer<RC_NOT_SUPPORTED>,
    .BEGIN_DATABASE_LIST = kStub<Policy>,
    .NEXT_LIST_ITEM = kStub<Policy>,
    .BEGIN_SECOND_LIST = kStub<Policy>,
    .END_LIST = kStub<Policy>,
    .NEGOTIATE_VERSION = NegotiateVersion,
    .GET_DRIVER_INFO = kStub<Policy>,
    .GET_LAST_ERROR = kStub<Policy>,
};

template <typename Policy = SlotPolicy>
inline constexpr DatabaseOpTable kDatabaseStubs = FillSlots<DatabaseOpTable>(kStub<Policy>);

template <typename Policy = SlotPolicy>
inline constexpr DriverVector kStubVector = {kDriverStubs<Policy>, kDatabaseStubs<Policy>};

}  // namespace qx
