// The database level of the C++ face. driver.h tells what holds for all of it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "quarrix/driver.h"
#include "standins/host/driver.h"
#include "standins/host/expression.h"

namespace qx::host {

class Database {
 public:
  explicit Database(Driver& driver) : driver_(driver) {}
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database() { Close(); }

  int16_t Open(const Login& login);

  // If the driver refuses, the database stays open.
  int16_t Close();

  // While it is not, every call gives RC_NOT_CONNECTED without reaching the driver.
  bool is_open() const { return is_open_ && driver_.is_open(); }

  int16_t GetCapabilities(CapabilityBitmap& capabilities);
  bool Can(Capability item);  // False too if the driver does not tell.
  int16_t GetTypes(std::vector<uint8_t>& types);
  int16_t GetTypeName(uint8_t type, std::string& name);
  int16_t MapType(uint8_t type, uint8_t& mapped);
  int16_t SelectCharset(int16_t index) { return Call(&DatabaseOpTable::SELECT_CHARSET, index); }

  int16_t CreateTable(const Table& table, const std::vector<NewColumn>& columns,
                      std::string_view options = "");
  int16_t DropTable(const Table& table) { return OnTable(&DatabaseOpTable::DROP_TABLE, table); }
  int16_t CreateView(const Table& view, const std::vector<NewColumn>& columns,
                     const Select& select);
  int16_t DropView(const Table& view) { return OnTable(&DatabaseOpTable::DROP_VIEW, view); }

  // db.Insert("CUST", {{"ID", Value::Double(1)}, {"NAME", Value::Text("widget")}}). For many rows,
  // see inserter.h; for changing a fetched row, query.h.
  int16_t Insert(const Table& table, const std::vector<Assignment>& values);
  int16_t UpdateWhere(const Table& table, const std::vector<Assignment>& values,
                      const std::optional<Expr>& where);
  int16_t DeleteWhere(const Table& table, const std::optional<Expr>& where);

  int16_t LockTable(const Table& table) { return OnTable(&DatabaseOpTable::LOCK_TABLE, table); }
  int16_t UnlockTable(const Table& table) { return OnTable(&DatabaseOpTable::UNLOCK_TABLE, table); }
  int16_t BeginTransaction() { return Call(&DatabaseOpTable::BEGIN_TRANSACTION); }
  int16_t Commit() { return Call(&DatabaseOpTable::COMMIT); }
  int16_t Rollback() { return Call(&DatabaseOpTable::ROLLBACK); }

  int16_t ExecuteCommand(std::string_view command);
  int16_t GetCommandText(std::string& text);

  // Calls any slot, and notes its failure. A Request (request.h) makes the arguments:
  //
  //   Request request(db.memory());
  //   db.Call(&DatabaseOpTable::CREATE_SYNONYM, request.Text("C"), request.Ref("CUST"), 0);
  template <typename... Params>
  int16_t Call(int16_t (*DatabaseOpTable::*slot)(DatabaseObject*, Params...),
               std::type_identity_t<Params>... args) {
    if (!is_open()) return RefuseClosed();
    return driver_.Note((object_.ops->*slot)(&object_, args...), &object_);
  }

  const Error& last_error() const { return driver_.last_error(); }
  Driver& driver() { return driver_; }
  HostMemory memory() const { return driver_.host().memory(); }
  DatabaseObject& object() { return object_; }

 private:
  using TableSlot = decltype(&DatabaseOpTable::DROP_TABLE);

  int16_t OnTable(TableSlot slot, const Table& table);
  int16_t RefuseClosed();

  // Calls a slot whose last argument receives a text.
  template <typename Slot, typename... Args>
  int16_t CallForText(std::string& text, Slot slot, Args... args);

  Driver& driver_;
  DatabaseObject object_ = {};
  bool is_open_ = false;
};

}  // namespace qx::host
