// The controller as a precompiled program: one routine for each call on a numbered section. Each
// leaves its outcome in the SQLCA.

#pragma once

#include <cstddef>
#include <memory_resource>
#include <span>
#include <string_view>
#include <vector>

#include "standins/requester/requester.h"

namespace qx::eedm {

// An SQLDA with its variables.
class Descriptor {
 public:
  // `eye_catcher` has eight characters.
  Descriptor(std::string_view eye_catcher, size_t count, std::pmr::memory_resource* memory);

  Sqlda& sqlda() { return reinterpret_cast<Sqlda&>(storage_.front()); }
  std::span<SqlVariable> variables() { return sqlda().variables(); }

 private:
  struct alignas(Sqlda) Unit {
    std::byte bytes[alignof(Sqlda)];
  };

  std::pmr::vector<Unit> storage_;
};

void EedmSetSqlda(Sqlda& sqlda, std::string_view eye_catcher, size_t count);

void EedmSqlPrepare(int section, std::string_view text, Sqlca& sqlca, Sqlda& result);
void EedmSqlDescribe(int section, Sqlca& sqlca, Sqlda& result);
void EedmSqlOpen(int section, Sqlca& sqlca, Sqlda& input);
void EedmSqlFetch(int section, Sqlca& sqlca, Sqlda& result);
void EedmSqlClose(int section, Sqlca& sqlca);
void EedmSqlExecute(int section, Sqlca& sqlca, Sqlda& input);
void EedmSqlExecImmediate(std::string_view text, Sqlca& sqlca);
void EedmSqlCommit(Sqlca& sqlca);
void EedmSqlRollback(Sqlca& sqlca);

}  // namespace qx::eedm
