// DBCORE's exports.

#include "core/slots.h"
#include "support/kit/guard.h"

namespace qx::core {
namespace {

DriverVector MakeVector() {
  // Every slot starts as a stub, so one that no Add function fills still has something to call.
  // The Add calls must therefore come after this line.
  DriverVector slots = kStubVector<>;
  slots.driver.RESERVED_6 = kFixedAnswer<RC_NOT_AVAILABLE>;
  AddDriverSlots(slots.driver);
  AddDatabaseSlots(slots.driver);
  AddListSlots(slots.driver);
  AddErrorSlot(slots.driver);

  AddCatalogSlots(slots.database);
  AddDefinitionSlots(slots.database);
  AddTypeSlots(slots.database);
  AddQuerySlots(slots.database);
  AddColumnSlots(slots.database);
  AddChangeSlots(slots.database);
  AddStatementSlots(slots.database);
  return slots;
}

}  // namespace

const DriverVector& CoreVector() {
  // Built on the first call, once even with several threads, and its address stays valid for the
  // life of the module.
  static const DriverVector vector = MakeVector();
  return vector;
}

}  // namespace qx::core

QX_DEFINE_MODULE(&qx::core::CoreVector())
