#pragma once

#include <gtest/gtest.h>

#include <string>

#include "sqlgen/informix_dialect.h"
#include "sqlgen/odbc_dialect.h"
#include "sqlgen/statements.h"
#include "standins/host/host.h"
#include "standins/host/request.h"
#include "tests/sqlgen/connection.h"

namespace qx::sqlgen {

// In handle mode, so that a reference that is read without being locked shows.
class GeneratorTest : public testing::Test {
 protected:
  // The statement that `build` writes into the buffer it is given, or "code N".
  template <typename Build>
  static std::string Sql(Build build, size_t capacity = 30000) {
    std::string buffer(capacity, '#');
    const GenCode code = build(std::span(buffer));
    return code == GEN_OK ? buffer.c_str() : "code " + std::to_string(code);
  }

  std::string Query(const Dialect& dialect, const host::Select& select) {
    const host::QueryArguments query = request_.Query(select);
    return Sql([&](auto buffer) {
      return GenSelect(dialect,
                       {*query.description, query.order_by, query.directions, query.for_update},
                       buffer);
    });
  }

  // The text of the tree in `nodes` as the condition of a DELETE on t.
  std::string Where(const Dialect& dialect, HostRef items, HostRef nodes) {
    const std::string sql = Sql([&](auto buffer) {
      return GenDelete(dialect, *request_.Ref("t"), items, {nodes}, buffer);
    });
    const size_t where = sql.find(" WHERE ");
    return where == std::string::npos ? sql : sql.substr(where + sizeof("WHERE "));
  }

  std::string Where(const Dialect& dialect, const host::Expr& condition) {
    const host::ChangeArguments change = request_.Change({}, condition);
    return Where(dialect, change.items, change.condition);
  }

  OdbcDialect Odbc(const OdbcDialect::Options& options, int16_t host_product = 0) {
    return {TestConnection(host_.services(), host_product), tokens_, options};
  }

  host::Host host_{host::MemoryMode::kHandle};
  host::Request request_{host_.memory()};
  SqlTokenTable tokens_ = SqlTokenTable::Odbc();
  OdbcDialect odbc_ = Odbc({});
  InformixDialect informix_{TestConnection(host_.services()), InformixDialect::kOnLineEngine};
};

}  // namespace qx::sqlgen
