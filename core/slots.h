// Each file of slots puts its own into the driver's table.
#pragma once

#include <cstdint>

#include "core/connection.h"
#include "quarrix/driver.h"
#include "support/kit/slots.h"

namespace qx::core {

// Gives a handler the connection of the slot's object: the session's or a database's.
struct OnConnection : SlotPolicy {
  static CoreConnection* OfObject(const DriverObject& driver) {
    return CoreConnection::OfBlock(driver.host, driver.block);
  }
  static CoreConnection* OfObject(const DatabaseObject& db) {
    return CoreConnection::OfBlock(db.driver != nullptr ? db.driver->host : nullptr, db.block);
  }

  static int16_t Run(auto& object, auto handler) {
    CoreConnection* connection = OfObject(object);
    return connection != nullptr ? handler(*connection) : RC_NOT_CONNECTED;
  }

  static int16_t Fail(auto& object, int16_t code) {
    if (const CoreConnection* connection = OfObject(object)) {
      connection->Fail(code, code == RC_NO_MEMORY ? name::kNoMemory : name::kDefaultError);
    }
    return code;
  }
};

template <auto kHandler>
inline constexpr auto kOnConnection = kSlot<kHandler, OnConnection>;

// The table that INIT_DRIVER returns.
const DriverVector& CoreVector();

void AddDriverSlots(DriverOpTable& slots);
void AddDatabaseSlots(DriverOpTable& slots);
void AddListSlots(DriverOpTable& slots);
void AddErrorSlot(DriverOpTable& slots);

void AddCatalogSlots(DatabaseOpTable& slots);
void AddDefinitionSlots(DatabaseOpTable& slots);
void AddTypeSlots(DatabaseOpTable& slots);
void AddQuerySlots(DatabaseOpTable& slots);
void AddColumnSlots(DatabaseOpTable& slots);
void AddChangeSlots(DatabaseOpTable& slots);
void AddStatementSlots(DatabaseOpTable& slots);

}  // namespace qx::core
